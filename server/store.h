// The storage interface of the score service. The HTTP layer talks only to this;
// SQLite (one file, one machine) and Redis (sorted sets, many service copies)
// implement it and order every board the same way: best score first, equal
// scores by player id, highest first (Redis's own order for equal scores).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace scores {

// The store could not be reached or answered with an error; the request fails with 503.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Profile {
  std::string name;
  std::string country;  // "" when unknown
  int character = 0;
};

struct NewPlayer {
  std::string id;
  std::string tokenHash;  // SHA-256 of the token, hex; the token itself is never stored
  std::string friendCode;
  Profile profile;
};

struct ProfileChange {
  std::optional<std::string> name;
  std::optional<std::string> country;
  std::optional<int> character;
};

struct PostResult {
  std::int64_t best = 0;
  int worldRank = 0;
  int countryRank = 0;  // 0 when the player has no country
};

// The verdict of a limit over a sliding window.
struct Slot {
  bool taken = false;
  int retryAfterSeconds = 0;  // refused: whole seconds until the oldest counted event leaves the window, at least 1
};

struct Entry {
  int rank = 0;
  Profile profile;
  std::int64_t score = 0;
  std::string friendCode;
};

// A player moved in whole, with a best when they have posted.
struct ImportedPlayer {
  NewPlayer player;
  std::optional<std::int64_t> best;
};

// What a post that counts against the limit came to: the slot, and the result when the score was stored.
struct LimitedPost {
  Slot slot;
  std::optional<PostResult> result;
};

class ScoreStore {
 public:
  virtual ~ScoreStore() = default;

  // False when the id or friend code is already taken (the caller draws new ones).
  virtual bool AddPlayer(const NewPlayer& player) = 0;
  virtual std::optional<std::string> PlayerForToken(const std::string& tokenHash) = 0;
  // Moves the player's best between country boards when the country changes.
  virtual void UpdatePlayer(const std::string& id, const ProfileChange& change) = 0;
  // Records one post when fewer than `limit` were recorded in the last `windowSeconds`;
  // otherwise records nothing and says when to try again.
  virtual Slot TakePostSlot(const std::string& id, int limit, int windowSeconds) = 0;
  // The same for new players, counted per client address.
  virtual Slot TakeRegistrationSlot(const std::string& address, int limit, int windowSeconds) = 0;
  // Writes a little, as a post does, so a store that cannot write shows before a post
  // meets it; throws StoreError with the store's own reason.
  virtual void ProbeWrite() = 0;
  // Keeps the better of the player's best and `score` on the world board and the
  // player's country board, and ranks the best on both.
  virtual PostResult PostScore(const std::string& id, std::int64_t score) = 0;
  // A post as the service takes it: a slot as TakePostSlot takes one and, when there
  // was one and `store` is true, PostScore. A store may do both in one step.
  virtual LimitedPost PostWithinLimit(const std::string& id, int limit, int windowSeconds, std::int64_t score,
                                      bool store) {
    LimitedPost out{TakePostSlot(id, limit, windowSeconds), std::nullopt};
    if (out.slot.taken && store) out.result = PostScore(id, score);
    return out;
  }

  // `board` is "world" or a country code; entries best first, ranked on the board.
  virtual std::vector<Entry> Top(const std::string& board, int n) = 0;
  // The n entries with the smallest scores strictly above `score`, best first.
  virtual std::vector<Entry> Above(const std::string& board, std::int64_t score, int n) = 0;
  // The players with these friend codes that have a score, best first, ranked among themselves.
  virtual std::vector<Entry> Friends(const std::vector<std::string>& codes) = 0;

  // Adds many new players at once with their bests (moving boards between stores, filling
  // one for a load test); the ids, codes and token hashes must be new.
  virtual void Import(const std::vector<ImportedPlayer>& players) = 0;
};

}  // namespace scores
