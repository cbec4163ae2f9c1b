// The game's side of the score service (zorvane-scores, its protocol in
// server/PROTOCOL.md): the player's account, posting a run's score with its
// record (which the service replays before ranking it), asking after a run
// being checked, and the boards the rankings page and the rival lists read. Every request goes through
// the runtime's HTTP client, so nothing waits: answers arrive on the main loop.
//
// No service address (--scores URL, else "scores.url" in content/config.json)
// means offline: every board says so at once and the game plays on.
//
// The account (player id, token, friend code) and the friends' codes are kept in
// the profile store. The token is the player's secret for posting: it is sent
// only in the Authorization header and never logged or shown.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ScoreEntry {
  int rank = 0;
  std::string name, country, friendCode;
  int character = 0;
  float score = 0;
};

enum class BoardKind { Friends, Country, World, Rivals, Count };
enum class BoardState { Idle, Loading, Ready, Offline };

struct ScoreBoard {
  BoardState state = BoardState::Idle;
  std::vector<ScoreEntry> entries;
  int version = 0;  // grows with every change, so a page redraws only when needed
};

class ScoreService {
 public:
  static ScoreService& Get();
  // Forgets the address, the account and the boards (tests, a relaunch).
  static void ResetForTests();

  // The service's base URL ("http://127.0.0.1:8787"); "" is offline. Only http
  // and https addresses are taken; anything else is refused with a message.
  bool SetAddress(const std::string& url, std::string& error);
  const std::string& address() const { return address_; }
  bool online() const { return !address_.empty(); }

  // Reads the account and the friends' codes from the profile store, forgetting
  // the boards and the requests of an earlier start.
  void LoadAccount();
  bool registered() const { return !token_.empty(); }
  const std::string& friendCode() const { return friendCode_; }
  const std::vector<std::string>& friendCodes() const { return friends_; }
  // Adds a friend's code (upper-cased, spaces dropped); false with a reason when
  // it is not a code, is the player's own or is already listed. Saved at once.
  bool AddFriendCode(const std::string& typed, std::string& reason);
  static bool IsFriendCode(const std::string& code);

  // The player as the service shows them; sent when registering and after a change.
  struct Player {
    std::string name, country;  // country: two capitals or ""
    int character = 0;
  };
  // Registers once (when no account is saved), else updates the name, country and
  // character when they changed; then calls done(true), or done(false) offline.
  void EnsurePlayer(const Player& player, std::function<void(bool)> done);
  // Posts a run with its record (the record file in base64; the service replays
  // it before the run may reach a board), registering first when needed; a
  // refused token registers again, once. done(result) after the answer.
  struct PostResult {
    bool ok = false;       // the service took the run: ranked, or waiting for its replay
    bool pending = false;  // its replay is still to come: the page says "checking"
    bool refused = false;  // the replay did not give the run's result, or the run was refused unread
    std::string run;       // the id of the run being checked
    int best = 0, worldRank = 0, countryRank = 0;
  };
  void PostScore(const Player& player, int score, double seconds, const std::string& record,
                 std::function<void(const PostResult&)> done);
  const PostResult& lastPost() const { return lastPost_; }
  // Asks about the last post's run while it is being checked (one question at a
  // time); changed() once its verdict is known.
  void CheckPendingRun(std::function<void()> changed);
  // Standard base64, how a record travels in a post (and waits in the profile:
  // it holds no ';', which a saved value may not).
  static std::string Base64(const std::vector<uint8_t>& bytes);

  // The players just above `score` on a board ("world" or a country), best first.
  void FetchRivals(const std::string& board, int score, int n,
                   std::function<void(bool ok, const std::vector<ScoreEntry>&)> done);
  // The friends (and the player) ranked among themselves.
  void FetchFriends(std::function<void(bool ok, const std::vector<ScoreEntry>&)> done);

  // Fills the four boards of the rankings page: friends, the country's top (the
  // world's when the country is unknown), the world's top and the rivals just
  // above the player's best.
  void RefreshBoards(const std::string& country, int best);
  const ScoreBoard& board(BoardKind kind) const { return boards_[static_cast<int>(kind)]; }
  // Requests still waiting for an answer.
  int inFlight() const { return inFlight_; }

  // A country code as the service takes it: two capitals, else "" (unknown).
  static std::string ServiceCountry(const std::string& code);

 private:
  using Answer = std::function<void(int status, const std::string& body)>;  // status 0: no answer
  void Request(const char* method, const std::string& path, const std::string& body, bool auth, Answer done);
  void FetchList(const std::string& path, std::function<void(bool ok, const std::vector<ScoreEntry>&)> done);
  void Register(const Player& player, std::function<void(bool)> done);
  // The run still being checked, kept in the profile across starts ("" when none).
  void KeepPendingRun(const std::string& run);
  void SaveAccount();
  void SetBoard(BoardKind kind, BoardState state, std::vector<ScoreEntry> entries = {});

  std::string address_;
  std::string playerId_, token_, friendCode_;
  std::string sentPlayer_;  // the player fields last sent, as JSON
  std::vector<std::string> friends_;
  std::array<ScoreBoard, static_cast<int>(BoardKind::Count)> boards_{};
  PostResult lastPost_;
  int inFlight_ = 0;
  bool checking_ = false;  // a question about the pending run is under way
  int generation_ = 0;  // answers of requests sent before a reset are dropped
};
