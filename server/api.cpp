// Request handling: parse and check, then one store call. Tokens arrive only in the
// Authorization header and are hashed at once; no log line ever holds one.
#include "api.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <limits>
#include <memory>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "base64.h"
#include "checks.h"
#include "profile_bounds.h"
#include "run_record_reader.h"
#include "secrets.h"
#include "sha256.h"

namespace scores {
namespace {

using nlohmann::json;

constexpr std::int64_t kMaxScore = std::int64_t{1} << 53;  // exact as a double, so both stores keep it exactly
constexpr int kMaxFriendCodes = 50;
constexpr int kMaxListLength = 100;
constexpr int kDefaultListLength = 20;
// Draws of an id and friend code before a registration gives up; the player then gets a 503.
constexpr int kRegisterAttempts = 8;

// A request that is refused: the status and the short English text of the answer.
struct Refusal {
  // Thrown by the field and parameter checks and caught in Guarded. It is not a std::exception, so
  // a handler mounted without Guarded must not call code that throws it.
  int status;
  std::string text;
  int retryAfterSeconds = 0;  // a 429's Retry-After
};

// dump() throws on a string that is not valid UTF-8. Inside Guarded that becomes a 500 whose fixed
// text replaces this answer.
void Answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& text) {
  Answer(res, status, json{{"error", text}});
}

// With exceptions off, broken JSON parses to a discarded value, which is not an object either. One
// test therefore refuses syntax errors, arrays and bare values alike.
json ParseObject(const httplib::Request& req) {
  json body = json::parse(req.body, nullptr, /*allow_exceptions=*/false);
  if (!body.is_object()) throw Refusal{400, "the body must be a JSON object"};
  return body;
}

// The type is tested before get_ref, which throws on anything but a string; the client would then
// get a 500 in place of this 400.
std::string NameField(const json& v) {
  if (!v.is_string() || !IsDisplayName(v.get_ref<const std::string&>()))
    throw Refusal{400, "name must be up to 24 characters of UTF-8 text without control characters (\"\" for none)"};
  return v.get<std::string>();
}

std::string CountryField(const json& v) {
  if (!v.is_string() || !IsCountry(v.get_ref<const std::string&>()))
    throw Refusal{400, "country must be two upper-case letters or empty"};
  return v.get<std::string>();
}

// An unsigned value above the signed 64-bit range turns negative in the conversion and fails the
// lower bound, so the narrowing to int sees only values in range. A fraction such as 1.0 is no
// integer and is refused.
int CharacterField(const json& v) {
  if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > kCharacterMax)
    throw Refusal{400, "character must be a whole number from 0 to 63"};
  return v.get<int>();
}

// Returns a reference into body, so the body must outlive it. Only presence is tested: a field set
// to null is found here and left to the check of its type.
const json& Require(const json& body, const char* field) {
  auto it = body.find(field);
  if (it == body.end()) throw Refusal{400, std::string("missing field: ") + field};
  return *it;
}

// A whole number written in plain digits within [low, high].
std::int64_t WholeParam(const httplib::Request& req, const char* name, std::int64_t low, std::int64_t high,
                        std::optional<std::int64_t> fallback) {
  // The fallback stands in for a missing parameter only. One that is present but empty or
  // malformed is refused.
  if (!req.has_param(name)) {
    if (fallback) return *fallback;
    throw Refusal{400, std::string("missing parameter: ") + name};
  }
  std::string text = req.get_param_value(name);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts no leading space or plus sign, an overflow sets ec, and the end test
  // refuses trailing text such as "12x". The minus test also refuses "-0", whose value would pass
  // a lower bound of 0.
  if (text.empty() || text[0] == '-' || ec != std::errc() || end != text.data() + text.size() || value < low ||
      value > high)
    throw Refusal{400, std::string(name) + " must be a whole number from " + std::to_string(low) + " to " +
                           std::to_string(high)};
  return value;
}

// Only a missing parameter means world; one that is present, even if empty, has to pass IsBoard.
std::string BoardParam(const httplib::Request& req) {
  std::string board = req.has_param("board") ? req.get_param_value("board") : "world";
  if (!IsBoard(board)) throw Refusal{400, "board must be world or a two-letter country code"};
  return board;
}

// The JSON library keeps object keys sorted, so the order written here does not show in the
// output. AnswerList relies on that sorted order.
json List(const std::string& board, const std::vector<Entry>& entries) {
  json list = json::array();
  for (const Entry& e : entries)
    list.push_back({{"rank", e.rank},
                    {"name", e.profile.name},
                    {"country", e.profile.country},
                    {"character", e.profile.character},
                    {"score", e.score},
                    {"friendCode", e.friendCode}});
  return json{{"board", board}, {"entries", std::move(list)}};
}

// A string as the JSON library writes it: UTF-8 kept, quotes, backslashes and control characters escaped.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char ch : text) {
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character are
        // negative there and would be taken for control characters.
        if (static_cast<unsigned char>(ch) < 0x20) {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(ch));
          out += code;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// The same text as List(...).dump(), written straight out: a list is the answer
// asked most, and building it as a tree first cost more than the rest of the
// request. Entries the store did not check are left to the library (which
// refuses text that is not UTF-8).
void AnswerList(httplib::Response& res, const std::string& board, const std::vector<Entry>& entries) {
  // All entries are tested before any text is written, and a single failing one sends the whole
  // list through the library.
  for (const Entry& e : entries)
    if (!IsDisplayName(e.profile.name) || !IsCountry(e.profile.country) || !IsFriendCode(e.friendCode))
      return Answer(res, 200, List(board, entries));
  std::string out;
  // An estimate that spares regrowth: 20 entries reserve 40 + 20 * 112 = 2280 bytes. Longer text
  // still fits, as the string grows.
  out.reserve(40 + entries.size() * 112);
  out += "{\"board\":";
  AppendQuoted(out, board);
  out += ",\"entries\":[";
  for (const Entry& e : entries) {
    // The entries lie in one block, so comparing addresses tells the first one, which takes no
    // comma before it.
    if (&e != entries.data()) out += ',';
    // Keys are written in alphabetical order, as the library sorts them. A field added to List
    // must be added here too, at its sorted place, or the two paths would give different text.
    out += "{\"character\":";
    out += std::to_string(e.profile.character);
    out += ",\"country\":";
    AppendQuoted(out, e.profile.country);
    out += ",\"friendCode\":";
    AppendQuoted(out, e.friendCode);
    out += ",\"name\":";
    AppendQuoted(out, e.profile.name);
    out += ",\"rank\":";
    out += std::to_string(e.rank);
    out += ",\"score\":";
    out += std::to_string(e.score);
    out += '}';
  }
  out += "]}";
  res.status = 200;
  res.set_content(out, "application/json");
}

// Runs a handler, turning refusals and store failures into JSON error answers.
template <typename Handler>
httplib::Server::Handler Guarded(Handler handler) {
  // The handler is copied into the returned function, but what it captured by reference, such as
  // the store, must live as long as the server.
  return [handler](const httplib::Request& req, httplib::Response& res) {
    try {
      handler(req, res);
    } catch (const Refusal& r) {
      Refuse(res, r.status, r.text);
      // Set only when the refusal names a wait, as for a passed limit or a full queue.
      if (r.retryAfterSeconds > 0) res.set_header("Retry-After", std::to_string(r.retryAfterSeconds));
    } catch (const StoreError& e) {
      // The log gets the method, path and cause, while the client gets a fixed text. A store
      // failure is a 503, which tells it apart from the 500 for other exceptions.
      std::fprintf(stderr, "zorvane-scores: %s %s: %s\n", req.method.c_str(), req.path.c_str(), e.what());
      Refuse(res, 503, "the score store is unavailable");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zorvane-scores: %s %s: %s\n", req.method.c_str(), req.path.c_str(), e.what());
      Refuse(res, 500, "internal error");
    }
  };
}

// The player the bearer token belongs to; a 401 refusal otherwise.
std::string Authenticate(const httplib::Request& req, ScoreStore& store) {
  static constexpr std::string_view kBearer = "Bearer ";
  // The view below points into this string, so the string has to stay alive until the token is
  // hashed. A missing header reads as empty and fails the prefix test.
  std::string header = req.get_header_value("Authorization");
  std::string_view token(header);
  if (token.substr(0, kBearer.size()) != kBearer) throw Refusal{401, "a bearer token is required"};
  token.remove_prefix(kBearer.size());
  // A token of the wrong length or with other characters than lower-case hex is neither hashed nor
  // looked up. It gets the same 401 as a well-formed token that nobody holds.
  bool wellFormed = token.size() == kTokenHexLength &&
                    token.find_first_not_of("0123456789abcdef") == std::string_view::npos;
  std::optional<std::string> id = wellFormed ? store.PlayerForToken(Sha256Hex(token)) : std::nullopt;
  if (!id) throw Refusal{401, "unknown token"};
  return *id;
}

// The record a post carries, checked against the claim and the content: what the
// service can refuse at once, before a verifier spends a replay on it.
RecordedRun PostedRecord(const json& body, std::int64_t score, double seconds, const RunChecking& runs,
                         std::string& bytes) {
  const json& field = Require(body, "record");
  if (!field.is_string()) throw Refusal{400, "record must be the run record in base64"};
  const std::string& text = field.get_ref<const std::string&>();
  // Base64 spends four characters on every three bytes, rounded up: a limit of 100 bytes would
  // allow 102 / 3 * 4 = 136 characters. Testing the text first avoids decoding an oversized
  // record.
  if (text.size() > (kMaxRecordBytes + 2) / 3 * 4)
    throw Refusal{413, "the record is larger than " + std::to_string(kMaxRecordBytes) + " bytes"};
  std::optional<std::string> decoded = DecodeBase64(text);
  if (!decoded) throw Refusal{400, "record must be the run record in base64"};
  RecordedRun run;
  std::string error;
  if (!ReadRunRecord(*decoded, run, error)) throw Refusal{400, error};
  // From here on the record is readable but cannot count, hence 422 where the malformed ones above
  // get 400.
  if (run.content != runs.content) throw Refusal{422, "the record was played on other game content"};
  if (!run.ended) throw Refusal{422, "the recorded run never ended"};
  if (!run.verifiable) throw Refusal{422, "the run is too long for its record to be verified"};
  if (std::string value = OutOfBoundsValue(run); !value.empty())
    throw Refusal{422, "the record starts from a profile no player can have (" + value + ")"};
  // Finiteness is tested first because llround has no defined result for infinity or NaN. A
  // recorded 1234.6 rounds to 1235, and only a claim of 1235 passes.
  if (!std::isfinite(run.score) || run.score < 0 || std::llround(run.score) != score)
    throw Refusal{422, "the score is not the recorded run's"};
  // The claimed length may differ by up to one second: for a recorded 61.4 s a claim of 62 passes
  // and 63 is refused.
  if (!std::isfinite(run.seconds) || std::fabs(run.seconds - seconds) > 1.0)
    throw Refusal{422, "seconds is not the recorded run's length"};
  // The caller's string is filled only once every check has passed. It receives the decoded bytes
  // themselves, which are what the verifier job carries.
  bytes = std::move(*decoded);
  return run;
}

}  // namespace

void MountApi(httplib::Server& server, ScoreStore& store, const Limits& limits, const RunChecking& runs) {
  // The server has one body limit for all routes, so it must admit the larger of the two.
  server.set_payload_max_length(std::max(limits.maxBodyBytes, limits.maxPostBodyBytes));

  // Answers the server gives on its own (404, 413, 400 for a broken request line) get a JSON body too.
  server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    // Answers from the handlers already have a body and are left as they are; only the server's
    // own empty ones are filled in.
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    const char* text = res.status == 404   ? "not found"
                       : res.status == 413 ? "the body is too large"
                       : res.status == 405 ? "method not allowed"
                       : res.status >= 500 ? "internal error"
                                           : "bad request";
    Refuse(res, res.status, text);
    return httplib::Server::HandlerResponse::Handled;
  }));

  // Healthy means a post would be stored: the store takes a small write. A success
  // stands for a second, so a busy health check does not write on every call.
  auto lastGoodProbe = std::make_shared<std::atomic<std::int64_t>>(std::numeric_limits<std::int64_t>::min() / 2);
  server.Get("/v1/health", [&store, lastGoodProbe](const httplib::Request& req, httplib::Response& res) {
    std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch()).count();
    // Calls that arrive together may each probe. A failed probe leaves the time unchanged, so the
    // next call after an expired success tries the store again.
    if (now - lastGoodProbe->load() >= 1000) {
      try {
        store.ProbeWrite();
        lastGoodProbe->store(now);
      } catch (const StoreError& e) {
        // This handler is not wrapped in Guarded, so it has to catch the store's failure itself,
        // which also lets it keep the "ok" field in the answer.
        std::fprintf(stderr, "zorvane-scores: %s %s: %s\n", req.method.c_str(), req.path.c_str(), e.what());
        return Answer(res, 503, {{"ok", false}, {"error", "the score store cannot take writes"}});
      }
    }
    Answer(res, 200, {{"ok", true}});
  });

  server.Post("/v1/players", Guarded([&store, limits](const httplib::Request& req, httplib::Response& res) {
    json body = ParseObject(req);
    NewPlayer p;
    p.profile.name = NameField(Require(body, "name"));
    p.profile.country = CountryField(Require(body, "country"));
    p.profile.character = CharacterField(Require(body, "character"));
    // Taken after the body has been checked, so a malformed request uses up none of the address's
    // registrations.
    Slot slot = store.TakeRegistrationSlot(req.remote_addr, limits.registrationsPerWindow,
                                           limits.registrationWindowSeconds);
    if (!slot.taken)
      throw Refusal{429,
                    "more than " + std::to_string(limits.registrationsPerWindow) + " new players from this address in " +
                        std::to_string(limits.registrationWindowSeconds) + " seconds",
                    slot.retryAfterSeconds};
    // The plain token leaves the service in the 201 answer alone; the store is handed its hash. A
    // client that loses the token cannot ask for it again.
    std::string token = NewToken();
    p.tokenHash = Sha256Hex(token);
    // Ids and codes are random; on the rare clash with an existing one, draw again.
    for (int attempt = 0; attempt < kRegisterAttempts; ++attempt) {
      // Both values are drawn anew on each attempt, as a failed AddPlayer does not tell which one
      // clashed. The token is kept.
      p.id = NewPlayerId();
      p.friendCode = NewFriendCode();
      if (store.AddPlayer(p)) {
        Answer(res, 201, {{"id", p.id}, {"token", token}, {"friendCode", p.friendCode}});
        return;
      }
    }
    throw StoreError("no free player id or friend code after several draws");
  }));

  server.Put("/v1/players/me", Guarded([&store](const httplib::Request& req, httplib::Response& res) {
    std::string id = Authenticate(req, store);
    json body = ParseObject(req);
    // Fields missing from the body stay unset in the change. All given fields are checked before
    // the single store call, so one bad field means that none is changed.
    ProfileChange change;
    if (body.contains("name")) change.name = NameField(body["name"]);
    if (body.contains("country")) change.country = CountryField(body["country"]);
    if (body.contains("character")) change.character = CharacterField(body["character"]);
    store.UpdatePlayer(id, change);
    Answer(res, 200, {{"ok", true}});
  }));

  server.Post("/v1/scores", Guarded([&store, limits, runs](const httplib::Request& req, httplib::Response& res) {
    std::string id = Authenticate(req, store);
    json body = ParseObject(req);
    const json& score = Require(body, "score");
    const json& seconds = Require(body, "seconds");
    // JSON's non-negative whole numbers parse as unsigned; negatives and fractions are something else.
    if (!score.is_number_unsigned() || score.get<std::uint64_t>() > std::uint64_t(kMaxScore))
      throw Refusal{400, "score must be a whole number from 0 to 2^53"};
    if (!seconds.is_number() || !std::isfinite(seconds.get<double>()))
      throw Refusal{400, "seconds must be a number"};
    double s = seconds.get<double>();
    const bool lengthOk = s > 0 && s <= limits.maxSeconds;
    // The highest believable score grows with the length of the run: with a rate of 10 and a slack
    // of 100, a run of 60 s may claim up to 700.
    const bool reachable = static_cast<double>(score.get<std::int64_t>()) <= s * limits.maxRate + limits.scoreSlack;
    // Every checked post counts, refused or not, so probing for the limit is slow too.
    // A service that ranks as claimed stores the score in the same step; one that
    // verifies stores nothing until the replay agrees.
    LimitedPost post = store.PostWithinLimit(id, limits.postsPerWindow, limits.windowSeconds,
                                             score.get<std::int64_t>(), lengthOk && reachable && !runs.queue);
    if (!post.slot.taken)
      throw Refusal{429,
                    "more than " + std::to_string(limits.postsPerWindow) + " posts in " +
                        std::to_string(limits.windowSeconds) + " seconds",
                    post.slot.retryAfterSeconds};
    // The two plausibility refusals wait until the slot has been taken; thrown earlier, they would
    // cost the player nothing.
    if (!lengthOk) throw Refusal{422, "seconds must be above 0 and at most 36000"};
    if (!reachable) throw Refusal{422, "the score is higher than a run of that length can reach"};
    if (!runs.queue) {
      // Reached only with a plausible claim and no queue, the same condition that asked the store
      // to keep the score, so a result is expected here. Changing one condition means changing the
      // other.
      const PostResult& r = *post.result;
      Answer(res, 200, {{"best", r.best}, {"worldRank", r.worldRank}, {"countryRank", r.countryRank}});
      return;
    }
    std::string record;
    // Decoding comes after the limit as well, so a post with a bad record still uses one of the
    // player's posts.
    RecordedRun run = PostedRecord(body, score.get<std::int64_t>(), s, runs, record);
    std::optional<std::int64_t> best = runs.queue->VerifiedBest(id);
    // An equal score does not beat the best. A player without a verified run has no best, so even
    // a score of 0 goes on to the queue.
    if (best && score.get<std::int64_t>() <= *best) {
      // It cannot change a board: counted, not replayed.
      runs.queue->CountRun(id, run.seconds);
      // Sends the verified best and not the claim, so an unreplayed score never reaches the store;
      // the result supplies the ranks for the answer.
      PostResult r = store.PostScore(id, *best);
      Answer(res, 200, {{"best", r.best}, {"worldRank", r.worldRank}, {"countryRank", r.countryRank}});
      return;
    }
    // The run's id comes from the generator of player ids and has to match the 16 hex digits in
    // the status route below. The length is the recorded one, not the claimed one. The identity is
    // taken from the parsed run, before which only the record's bytes have been moved away.
    RunJob job{NewPlayerId(), id, score.get<std::int64_t>(), run.seconds, std::move(record), 0, {}, RunIdentity(run)};
    Added added = runs.queue->Add(job, runs.queueLimit);
    // A full queue is a passing state, so it answers 503 with a time to retry, while a run that
    // belongs to another player is a lasting conflict.
    if (added == Added::full) throw Refusal{503, "too many runs are waiting to be verified", runs.retryAfterSeconds};
    if (added == Added::anotherPlayers) throw Refusal{409, "this run was posted by another player"};
    // Counted only once the queue has accepted the job, so a post turned away by the two refusals
    // above is not counted as a run.
    runs.queue->CountRun(id, run.seconds);
    // The best is the one verified so far, or 0 for none; it does not include the score now
    // waiting.
    Answer(res, 202, {{"run", job.run}, {"state", "pending"}, {"best", best.value_or(0)}});
  }));

  if (runs.queue) {
    // Mounted only when there is a queue. A service that ranks scores as claimed has no such route
    // and answers 404 here.
    server.Get(R"(/v1/runs/([0-9a-f]{16}))", Guarded([&store, runs](const httplib::Request& req, httplib::Response& res) {
      std::string id = Authenticate(req, store);
      // The lookup takes the player's id as well as the run's, and a run that is not this player's
      // gets the same 404 as an unknown one.
      std::optional<RunStatus> status = runs.queue->Status(id, req.matches[1]);
      if (!status) throw Refusal{404, "no such run of this player's (or it was decided long ago)"};
      json answer{{"run", std::string(req.matches[1])}, {"score", status->score}};
      if (status->state == RunState::pending) {
        answer["state"] = "pending";
      } else if (status->state == RunState::refused) {
        answer["state"] = "refused";
        answer["reason"] = status->reason;
      } else {
        answer["state"] = "verified";
        // The player may have a better verified run than the one asked about, so the overall best
        // is used. This run's score stands in if the queue names none.
        std::optional<std::int64_t> best = runs.queue->VerifiedBest(id);
        // Even though this is a GET, it calls PostScore: the verified best goes to the store here,
        // and the ranks come from its result.
        PostResult r = store.PostScore(id, best.value_or(status->score));
        answer["best"] = r.best;
        answer["worldRank"] = r.worldRank;
        answer["countryRank"] = r.countryRank;
      }
      Answer(res, 200, answer);
    }));
  }

  server.Get("/v1/top", Guarded([&store](const httplib::Request& req, httplib::Response& res) {
    std::string board = BoardParam(req);
    // The range check keeps n between 1 and 100, so the cast to int loses nothing. Without the
    // parameter the list has 20 entries at most.
    int n = static_cast<int>(WholeParam(req, "n", 1, kMaxListLength, kDefaultListLength));
    AnswerList(res, board, store.Top(board, n));
  }));

  server.Get("/v1/rivals", Guarded([&store](const httplib::Request& req, httplib::Response& res) {
    std::string board = BoardParam(req);
    // No fallback is given, so a request without a score is refused. The upper bound is the one
    // for posted scores.
    std::int64_t score = WholeParam(req, "score", 0, kMaxScore, std::nullopt);
    int n = static_cast<int>(WholeParam(req, "n", 1, kMaxListLength, kDefaultListLength));
    AnswerList(res, board, store.Above(board, score, n));
  }));

  server.Get("/v1/friends", Guarded([&store](const httplib::Request& req, httplib::Response& res) {
    std::string text = req.has_param("codes") ? req.get_param_value("codes") : "";
    std::vector<std::string> codes;
    std::set<std::string> seen;
    int listed = 0;
    std::size_t start = 0;
    while (!text.empty()) {
      std::size_t comma = text.find(',', start);
      // After a trailing comma start equals the text's length, which substr allows; it yields an
      // empty code that then goes through the same check as the others.
      std::string code = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (!IsFriendCode(code)) throw Refusal{400, "codes must be friend codes of 8 letters and digits, comma-separated"};
      // Repeated codes count towards the limit, so 51 copies of one code are refused. The break
      // leaves the count at 51, which the test after the loop turns into the refusal.
      if (++listed > kMaxFriendCodes) break;
      // insert reports whether the code is new, so the store gets each code once, in the order of
      // first mention.
      if (seen.insert(code).second) codes.push_back(code);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // A count of 0 means that the parameter was missing or empty, as the loop is then never
    // entered.
    if (listed == 0 || listed > kMaxFriendCodes) throw Refusal{400, "codes must list 1 to 50 friend codes"};
    AnswerList(res, "friends", store.Friends(codes));
  }));
}

bool IsOriginSetting(const std::string& origin) {
  // The star stands for every origin and is accepted only by itself, not as part of a host name.
  if (origin == "*") return true;
  std::string_view rest(origin);
  if (rest.substr(0, 7) == "http://") rest.remove_prefix(7);
  else if (rest.substr(0, 8) == "https://") rest.remove_prefix(8);
  else return false;
  if (rest.empty() || rest.size() > 253) return false;
  for (char c : rest)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']'))
      return false;
  return true;
}

std::function<std::string(const std::string&)> AllowOrigins(httplib::Server& server, std::vector<std::string> origins) {
  // Worked out before the list is moved into the function below, after which origins must not be
  // read here.
  const bool any = std::find(origins.begin(), origins.end(), "*") != origins.end();
  // The origin to name in the answer, or "" when the request's origin is not allowed.
  auto forOrigin = [any, origins = std::move(origins)](const std::string& origin) -> std::string {
    if (any) return "*";
    return std::find(origins.begin(), origins.end(), origin) != origins.end() ? origin : "";
  };
  auto allowed = [forOrigin](const httplib::Request& req) -> std::string {
    // A request without an Origin header, as from the game or a command-line client, gives "" and
    // so gets no cross-origin headers.
    return req.has_header("Origin") ? forOrigin(req.get_header_value("Origin")) : "";
  };
  server.Options(R"(/.*)", [allowed](const httplib::Request& req, httplib::Response& res) {
    // An OPTIONS request without an origin is no browser preflight, so it is told just the methods
    // the service takes.
    if (!req.has_header("Origin")) {
      res.status = 204;
      res.set_header("Allow", "GET, POST, PUT, OPTIONS");
      return;
    }
    if (allowed(req).empty()) return Refuse(res, 403, "pages from this origin may not call the service");
    // The allowed origin itself is not set here: the post-routing handler adds it to this answer
    // as to the others. Authorization has to be named among the headers, since a wildcard would
    // not cover it.
    res.status = 204;
    res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT");
    res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
    res.set_header("Access-Control-Max-Age", "600");
  });
  // Runs for every answer, the error handler's too.
  server.set_post_routing_handler([allowed](const httplib::Request& req, httplib::Response& res) {
    std::string origin = allowed(req);
    if (origin.empty()) return;
    res.set_header("Access-Control-Allow-Origin", origin);
    // The answer differs by origin here, so a shared cache must not hand one origin's copy to
    // another. With the star it is the same for all and needs no Vary.
    if (origin != "*") res.set_header("Vary", "Origin");
  });
  // Lets the caller apply the same rule to answers made outside these handlers. The function holds
  // its own copy of the list.
  return forOrigin;
}

}  // namespace scores
