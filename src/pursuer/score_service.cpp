// The score service's client (see score_service.h).
#include "pursuer/score_service.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/store/kv_store.h"
#include "state/save_load_data.h"

using nlohmann::json;

namespace {
constexpr const char* kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr std::size_t kMaxFriends = 49;  // the service takes 50 codes: the player's own and these
constexpr const char* kKeyId = "ScoresPlayerId";
constexpr const char* kKeyToken = "ScoresToken";
constexpr const char* kKeyCode = "ScoresFriendCode";
constexpr const char* kKeyFriends = "ScoresFriends";
constexpr const char* kKeyPendingRun = "ScoresPendingRun";  // the run the service is still replaying

// A field of an answer, or the fallback when it is missing or of another type
// (an answer is outside input: nothing in it may throw).
template <class T>
T Field(const json& object, const char* name, T fallback) {
  const auto it = object.find(name);
  if (it == object.end()) return fallback;
  if constexpr (std::is_same_v<T, std::string>) {
    return it->is_string() ? it->template get<std::string>() : fallback;
  } else {
    if (!it->is_number()) return fallback;
    // Numbers are read as double whatever T is, so a whole-number field also takes 12.0, and 12.7
    // is cut to 12.
    const double v = it->template get<double>();
    return std::isfinite(v) && v >= -1e9 && v <= 1e12 ? static_cast<T>(v) : fallback;
  }
}

// Ids and tokens are hex; a token goes into a request header, so nothing else
// is taken (a line break there would add headers of its own).
bool IsHex(const std::string& text) {
  // The lower limit also turns away the empty fallback of Field, so Register needs no separate
  // test for a missing id or token.
  if (text.size() < 16 || text.size() > 128) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// An entry that is not an object refuses the whole answer, while a missing or mistyped field
// inside an entry only takes its fallback. Unreadable text parses to a discarded value, which is
// no object, and so returns false too.
bool ReadEntries(const std::string& body, std::vector<ScoreEntry>& out) {
  const json doc = json::parse(body, nullptr, false);
  if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_array()) return false;
  out.clear();
  for (const json& e : doc["entries"]) {
    if (!e.is_object()) return false;
    ScoreEntry s;
    s.rank = Field(e, "rank", 0);
    s.name = Field(e, "name", std::string());
    s.country = Field(e, "country", std::string());
    s.friendCode = Field(e, "friendCode", std::string());
    s.character = Field(e, "character", 0);
    s.score = Field(e, "score", 0.0f);
    out.push_back(std::move(s));
  }
  return true;
}

// EnsurePlayer compares the dumped text of this object with sentPlayer_, so a field added here is
// also watched for changes. The library keeps object keys sorted, so equal players give equal
// text.
json PlayerJson(const ScoreService::Player& p) {
  return json{{"name", p.name}, {"country", ScoreService::ServiceCountry(p.country)}, {"character", p.character}};
}
}  // namespace

ScoreService& ScoreService::Get() {
  static ScoreService service;
  return service;
}

// The generation keeps counting across the reset. Callbacks of requests under way still point at
// this same object, and a count that began anew could match an old one and let its answer in.
void ScoreService::ResetForTests() {
  ScoreService& s = Get();
  const int generation = s.generation_ + 1;
  s = ScoreService();
  s.generation_ = generation;
}

bool ScoreService::SetAddress(const std::string& url, std::string& error) {
  // Trailing slashes go because Request appends paths that begin with one. A bare scheme loses its
  // slashes too and then fails the test below, while an empty address is accepted. On failure
  // address_ keeps its former value.
  std::string u = url;
  while (!u.empty() && u.back() == '/') u.pop_back();
  if (!u.empty() && u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0) {
    error = "the score service address must start with http:// or https://";
    return false;
  }
  address_ = u;
  return true;
}

std::string ScoreService::ServiceCountry(const std::string& code) {
  // "FR" passes; "fr" and "FRA" give the empty text that callers take as an unknown country.
  if (code.size() == 2 && std::isupper(static_cast<unsigned char>(code[0])) &&
      std::isupper(static_cast<unsigned char>(code[1])))
    return code;
  return "";
}

bool ScoreService::IsFriendCode(const std::string& code) {
  if (code.size() != 8) return false;
  // std::strchr also finds the zero that ends the alphabet, so a zero character inside the code
  // needs its own test.
  for (char c : code)
    if (!std::strchr(kAlphabet, c) || c == 0) return false;
  return true;
}

void ScoreService::LoadAccount() {
  // A new start: whatever an earlier scene was waiting for is gone with it.
  ++generation_;
  // Callbacks of the older generation return before they lower inFlight_ or clear checking_, so
  // both are reset here. Otherwise a check cut off by a reload would block CheckPendingRun from
  // then on.
  inFlight_ = 0;
  checking_ = false;
  boards_ = {};
  lastPost_ = {};
  playerId_ = SaveLoadData::LoadData(kKeyId, true);
  token_ = SaveLoadData::LoadData(kKeyToken, true);
  friendCode_ = SaveLoadData::LoadData(kKeyCode, true);
  // An account read back incomplete (a damaged or hand-edited profile) is
  // dropped whole: the next post registers again.
  if (!IsHex(playerId_) || !IsHex(token_) || !IsFriendCode(friendCode_)) {
    playerId_.clear();
    token_.clear();
    friendCode_.clear();
  }
  // A run still being checked when the game last closed is asked about again.
  const std::string pending = SaveLoadData::LoadData(kKeyPendingRun, true);
  // The run is asked about with the account's token, so it is followed only if the account was
  // read whole. IsHex is applied because the id becomes part of a request path.
  if (!playerId_.empty() && IsHex(pending)) {
    lastPost_.ok = true;
    lastPost_.pending = true;
    lastPost_.run = pending;
  }
  friends_.clear();
  const std::string list = SaveLoadData::LoadData(kKeyFriends, true);
  std::size_t at = 0;
  // Splits at commas, with the end of the text closing the last piece. Empty pieces, malformed
  // codes and repeats are skipped: "AAAA2222,,AAAA2222" gives one friend.
  while (at < list.size()) {
    std::size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    const std::string code = list.substr(at, comma - at);
    if (IsFriendCode(code) && std::find(friends_.begin(), friends_.end(), code) == friends_.end()) friends_.push_back(code);
    at = comma + 1;
  }
  // With nothing remembered as sent, the first EnsurePlayer for a loaded account sends the player
  // again even if nothing changed.
  sentPlayer_.clear();
}

// An empty run clears the entry, since LoadAccount follows only an id that passes IsHex.
void ScoreService::KeepPendingRun(const std::string& run) {
  SaveLoadData::SaveData(kKeyPendingRun, run, true);
  zv::KeyValueStore::Main().Flush();
}

void ScoreService::SaveAccount() {
  SaveLoadData::SaveData(kKeyId, playerId_, true);
  SaveLoadData::SaveData(kKeyToken, token_, true);
  SaveLoadData::SaveData(kKeyCode, friendCode_, true);
  zv::KeyValueStore::Main().Flush();
}

// Spaces and dashes are dropped and letters raised before any test, so "abcd-2345" is kept as
// "ABCD2345". reason is written only on a refusal.
bool ScoreService::AddFriendCode(const std::string& typed, std::string& reason) {
  std::string code;
  for (char c : typed)
    if (!std::isspace(static_cast<unsigned char>(c)) && c != '-')
      code.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  if (!IsFriendCode(code)) {
    reason = "not a friend code";
    return false;
  }
  if (code == friendCode_) {
    reason = "that is your own code";
    return false;
  }
  if (std::find(friends_.begin(), friends_.end(), code) != friends_.end()) {
    reason = "already a friend";
    return false;
  }
  if (friends_.size() >= kMaxFriends) {
    reason = "the friends list is full";
    return false;
  }
  friends_.push_back(code);
  std::string list;
  for (const std::string& f : friends_) list += (list.empty() ? "" : ",") + f;
  SaveLoadData::SaveData(kKeyFriends, list, true);
  zv::KeyValueStore::Main().Flush();
  return true;
}

// The single way out to the service. done gets status 0 and no text when there is no answer.
// Offline it runs before Request returns, so callers must set their own state first. If
// LoadAccount or ResetForTests comes in between, it is not called at all.
void ScoreService::Request(const char* method, const std::string& path, const std::string& body, bool auth,
                           Answer done) {
  if (!online()) {
    done(0, "");
    return;
  }
  zv::net::HttpRequest r;
  r.method = method;
  r.url = address_ + path;
  r.body = body;
  r.connectTimeoutMs = 3000;
  r.timeoutMs = 8000;
  r.maxAnswerBytes = 256 * 1024;
  if (!body.empty()) r.headers.push_back("Content-Type: application/json");
  if (auth) r.headers.push_back("Authorization: Bearer " + token_);
  ++inFlight_;
  const int generation = generation_;
  zv::net::HttpClient::Get().Send(std::move(r), [this, generation, done = std::move(done)](const zv::net::HttpResponse& a) {
    // A stale answer must not touch inFlight_, which has been set back since: lowering it could
    // take the count to -1.
    if (generation != generation_) return;
    --inFlight_;
    if (!a.answered()) {
      zv::LogInfo("score service: " + a.error);
      done(0, "");
      return;
    }
    done(a.status, a.body);
  });
}

// All three fields are checked before any member changes, so a damaged answer cannot leave half a
// new account. Setting sentPlayer_ as well spares the next EnsurePlayer a request for the same
// player.
void ScoreService::Register(const Player& player, std::function<void(bool)> done) {
  const std::string body = PlayerJson(player).dump();
  Request("POST", "/v1/players", body, false, [this, body, done = std::move(done)](int status, const std::string& answer) {
    const json doc = json::parse(answer, nullptr, false);
    if (status != 201 || !doc.is_object() || !IsHex(Field(doc, "id", std::string())) ||
        !IsHex(Field(doc, "token", std::string())) || !IsFriendCode(Field(doc, "friendCode", std::string()))) {
      if (status != 0) zv::LogWarning("score service: registering was refused (status " + std::to_string(status) + ")");
      done(false);
      return;
    }
    playerId_ = Field(doc, "id", std::string());
    token_ = Field(doc, "token", std::string());
    friendCode_ = Field(doc, "friendCode", std::string());
    sentPlayer_ = body;
    SaveAccount();
    done(true);
  });
}

// Makes sure the service has an account with the current name, country and character before
// done(true). If the player equals what was last sent, done runs at once without a request.
void ScoreService::EnsurePlayer(const Player& player, std::function<void(bool)> done) {
  if (!online()) {
    done(false);
    return;
  }
  if (!registered()) {
    Register(player, std::move(done));
    return;
  }
  const std::string body = PlayerJson(player).dump();
  if (body == sentPlayer_) {
    done(true);
    return;
  }
  Request("PUT", "/v1/players/me", body, true, [this, body, player, done = std::move(done)](int status, const std::string&) {
    if (status == 200) {
      // Remembered only after a 200, so an update that failed is sent again at the next call.
      sentPlayer_ = body;
      done(true);
    } else if (status == 401) {
      // The service does not know this account (another service, a wiped one).
      token_.clear();
      // done is copied, not moved, because the captures of a lambda without mutable are const.
      Register(player, done);
    } else {
      done(false);
    }
  });
}

std::string ScoreService::Base64(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Bytes past the end count as zero bits, and '=' stands for their digits below. The single
    // byte 0x4D makes v 0x4D0000, digits 19 and 16, and so "TQ==".
    const unsigned v = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
  }
  return out;
}

// Runs EnsurePlayer, then the post, and after a 401 one more round of both. The lambda is passed
// to itself as again because it cannot name itself, and callbacks hold copies since PostScore may
// have returned long before the answer comes.
void ScoreService::PostScore(const Player& player, int score, double seconds, const std::string& record,
                             std::function<void(const PostResult&)> done) {
  auto post = [this, player, score, seconds, record, done](bool retried, auto& again) -> void {
    json fields{{"score", std::max(0, score)}, {"seconds", seconds}};
    if (!record.empty()) fields["record"] = record;
    Request("POST", "/v1/scores", fields.dump(), true,
            [this, player, retried, again, done](int status, const std::string& answer) {
              PostResult result;
              const json doc = json::parse(answer, nullptr, false);
              if (status == 200 && doc.is_object()) {
                result.ok = true;
                result.best = Field(doc, "best", 0);
                result.worldRank = Field(doc, "worldRank", 0);
                result.countryRank = Field(doc, "countryRank", 0);
                // A better run still being checked stays the one the page follows.
                if (lastPost_.pending) {
                  // The new best and ranks are taken, but the older run's id is carried over, so
                  // CheckPendingRun goes on asking about that one.
                  result.pending = true;
                  result.run = lastPost_.run;
                }
                lastPost_ = result;
              } else if (status == 202 && doc.is_object() && IsHex(Field(doc, "run", std::string()))) {
                // Taken, and to be replayed before it may reach a board.
                result.ok = true;
                // The ranks are not read here: they come with the "verified" answer in
                // CheckPendingRun.
                result.pending = true;
                result.run = Field(doc, "run", std::string());
                result.best = Field(doc, "best", 0);
                lastPost_ = result;
                KeepPendingRun(result.run);
              } else if (status == 401 && !retried) {
                token_.clear();
                EnsurePlayer(player, [again, done](bool ok) {
                  if (ok) again(true, again);
                  else done(PostResult{});
                });
                // The repeat will call done, so falling through would call it twice. It runs with
                // retried set to true, so a second 401 ends in the last branch instead of looping.
                return;
              } else if (status == 400 || status == 409 || status == 413 || status == 422) {
                // Read and refused for good (a record that cannot be read or verified,
                // or one another player posted first): sending it again would change nothing.
                result.refused = true;
                lastPost_ = result;
                KeepPendingRun("");
                zv::LogWarning("score service: the run was refused (status " + std::to_string(status) + ")");
              } else if (status != 0) {
                // A status such as 500 is no verdict on the run: refused is not set, and lastPost_
                // and the saved run id stay as they were.
                zv::LogWarning("score service: the score was refused (status " + std::to_string(status) + ")");
              }
              done(result);
            });
  };
  EnsurePlayer(player, [post, done](bool ok) {
    if (ok) post(false, post);
    else done(PostResult{});
  });
}

// Can be called repeatedly: it asks only when a run is pending and no earlier question is still
// open. changed runs only when the run's fate is settled.
void ScoreService::CheckPendingRun(std::function<void()> changed) {
  if (!lastPost_.pending || checking_ || !registered()) return;
  // Set before Request, which offline calls back at once and clears it; set afterwards, it would
  // stay true.
  checking_ = true;
  const std::string run = lastPost_.run;
  Request("GET", "/v1/runs/" + run, "", true, [this, run, changed = std::move(changed)](int status, const std::string& answer) {
    checking_ = false;
    // A newer post may have replaced the followed run during the wait. This answer then concerns
    // another run and is dropped.
    if (!lastPost_.pending || lastPost_.run != run) return;
    const json doc = json::parse(answer, nullptr, false);
    const std::string state = doc.is_object() ? Field(doc, "state", std::string()) : std::string();
    if (status == 200 && state == "verified") {
      lastPost_.pending = false;
      // A missing best keeps the value from the post, while a missing rank becomes 0.
      lastPost_.best = Field(doc, "best", lastPost_.best);
      lastPost_.worldRank = Field(doc, "worldRank", 0);
      lastPost_.countryRank = Field(doc, "countryRank", 0);
    } else if ((status == 200 && state == "refused") || status == 404) {
      // Not confirmed by its replay (or long forgotten): it never reaches a board.
      lastPost_.pending = false;
      // A 404 ends the wait without marking the run as refused; only the "refused" state does
      // that.
      lastPost_.refused = status == 200;
      lastPost_.worldRank = 0;
    } else {
      return;  // still being checked, or no answer: asked again later
    }
    KeepPendingRun("");
    changed();
  });
}

void ScoreService::FetchList(const std::string& path,
                             std::function<void(bool, const std::vector<ScoreEntry>&)> done) {
  Request("GET", path, "", false, [done = std::move(done)](int status, const std::string& body) {
    std::vector<ScoreEntry> entries;
    // The body is parsed only after a 200, so an error page is not read as an empty list.
    const bool ok = status == 200 && ReadEntries(body, entries);
    done(ok, entries);
  });
}

void ScoreService::FetchRivals(const std::string& board, int score, int n,
                               std::function<void(bool, const std::vector<ScoreEntry>&)> done) {
  // A board that is not two capitals falls back to the world: with score 500 and n 10 the query
  // reads board=world&score=500&n=10.
  const std::string b = ServiceCountry(board).empty() ? "world" : board;
  FetchList("/v1/rivals?board=" + b + "&score=" + std::to_string(std::max(0, score)) + "&n=" + std::to_string(n),
            std::move(done));
}

void ScoreService::FetchFriends(std::function<void(bool, const std::vector<ScoreEntry>&)> done) {
  // The player's own code goes first, so the answer can rank the player among the friends.
  std::string codes = friendCode_;
  for (const std::string& f : friends_) codes += (codes.empty() ? "" : ",") + f;
  if (codes.empty()) {
    // With no code to ask about, no request is made: the empty list counts as a success online and
    // as a failure offline.
    done(online(), {});
    return;
  }
  FetchList("/v1/friends?codes=" + codes, std::move(done));
}

void ScoreService::SetBoard(BoardKind kind, BoardState state, std::vector<ScoreEntry> entries) {
  ScoreBoard& b = boards_[static_cast<int>(kind)];
  b.state = state;
  b.entries = std::move(entries);
  // Raised on every call, even when the state stays the same, so a reader that remembers the
  // number can notice new entries.
  ++b.version;
}

void ScoreService::RefreshBoards(const std::string& country, int best) {
  if (!online()) {
    for (int k = 0; k < static_cast<int>(BoardKind::Count); ++k) SetBoard(static_cast<BoardKind>(k), BoardState::Offline);
    return;
  }
  // into runs while the arguments of a fetch are evaluated, so Loading is set before the request
  // starts. This matters when FetchFriends answers at once: set later, Loading would overwrite the
  // result.
  auto into = [this](BoardKind kind) {
    // A board already shown stays up while its new copy loads.
    if (board(kind).state != BoardState::Ready) SetBoard(kind, BoardState::Loading);
    return [this, kind](bool ok, const std::vector<ScoreEntry>& entries) {
      // A failed refresh turns even a board that was Ready to Offline; the old copy is kept only
      // until the answer.
      SetBoard(kind, ok ? BoardState::Ready : BoardState::Offline, entries);
    };
  };
  const std::string c = ServiceCountry(country);
  FetchFriends(into(BoardKind::Friends));
  // When the country is unknown, the Country board is filled with the world's top list.
  FetchList("/v1/top?board=" + (c.empty() ? std::string("world") : c) + "&n=20", into(BoardKind::Country));
  FetchList("/v1/top?board=world&n=20", into(BoardKind::World));
  FetchRivals("world", best, 10, into(BoardKind::Rivals));
}
