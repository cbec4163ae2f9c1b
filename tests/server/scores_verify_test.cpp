// Posts that carry their run record: the built zorvane-scores with the built game
// as its verifier (`zorvane --verify`), over a SQLite file and over a real
// redis-server. A post that may beat the player's best waits (202) until a replay
// agrees with its record; only then does it reach a board. A record changed after
// the run, cut short, too large or invented never reaches one.
#include <gtest/gtest.h>
#include <hiredis.h>
#include <sqlite3.h>
#include <signal.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <sstream>
#include <thread>

#include "base64.h"
#include "run_record_reader.h"
#include "service_harness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using scorestest::Reply;
using scorestest::Send;

enum class Store { sqlite, redis };

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Autopilot runs recorded by the game itself, once for all cases.
struct Recorded {
  std::string file;  // the record's bytes
  scores::RecordedRun run;
};

const std::vector<Recorded>& Records() {
  static const std::vector<Recorded> records = [] {
    std::vector<Recorded> out;
    std::string dir = testing::TempDir() + "zv-verify-records-" + std::to_string(getpid());
    fs::create_directories(dir);
    for (int seed : {3, 5, 8}) {
      const std::string path = dir + "/run" + std::to_string(seed) + ".zvrr";
      const std::string command = std::string(ZV_GAME_PROGRAM) + " --headless --seconds 40 --seed " +
                                  std::to_string(seed) + " --data-dir " + dir + "/data" + std::to_string(seed) +
                                  " --fresh --record " + path + " > /dev/null 2>&1";
      if (std::system(command.c_str()) != 0) continue;
      Recorded r;
      r.file = ReadFile(path);
      std::string error;
      if (scores::ReadRunRecord(r.file, r.run, error)) out.push_back(std::move(r));
    }
    fs::remove_all(dir);
    return out;
  }();
  return records;
}

std::string Pack(const std::string& body) {
  uLongf size = compressBound(body.size());
  std::string out(5 + size, '\0');
  std::memcpy(out.data(), "ZVRR\x01", 5);
  compress2(reinterpret_cast<Bytef*>(out.data() + 5), &size, reinterpret_cast<const Bytef*>(body.data()), body.size(), 9);
  out.resize(5 + size);
  return out;
}

std::string Unpack(const std::string& file) {
  std::string body(5 << 20, '\0');
  uLongf size = body.size();
  uncompress(reinterpret_cast<Bytef*>(body.data()), &size, reinterpret_cast<const Bytef*>(file.data() + 5),
             file.size() - 5);
  body.resize(size);
  return body;
}

std::string FloatBytes(float f) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &f, 4);
  return s;
}

// The record with another result written over its own: the score and the seconds in play.
std::string WithResult(const Recorded& r, float score, float seconds) {
  std::string body = Unpack(r.file);
  std::string from = FloatBytes(r.run.score), at = FloatBytes(r.run.seconds);
  // The result is the score, the coins (zigzag varint), the distance and the seconds, in a row.
  std::size_t pos = std::string::npos;
  for (std::size_t p = body.find(from); p != std::string::npos; p = body.find(from, p + 1)) {
    std::size_t q = p + 4;
    while (q < body.size() && (static_cast<unsigned char>(body[q]) & 0x80)) ++q;
    if (body.compare(q + 1, 4, FloatBytes(r.run.distance)) == 0 && body.compare(q + 5, 4, at) == 0) {
      pos = p;
      body.replace(q + 5, 4, FloatBytes(seconds));
      break;
    }
  }
  EXPECT_NE(pos, std::string::npos) << "the result was found in the record";
  if (pos != std::string::npos) body.replace(pos, 4, FloatBytes(score));
  return Pack(body);
}

// Reads a varint of `body` at `at`, moving past it.
std::uint64_t Varint(const std::string& body, std::size_t& at) {
  std::uint64_t v = 0;
  for (int shift = 0; at < body.size(); shift += 7) {
    auto b = static_cast<unsigned char>(body[at++]);
    v |= std::uint64_t(b & 0x7F) << shift;
    if (!(b & 0x80)) break;
  }
  return v;
}
std::string VarintBytes(std::uint64_t v) {
  std::string out;
  do {
    out += static_cast<char>((v & 0x7F) | (v > 0x7F ? 0x80 : 0));
    v >>= 7;
  } while (v);
  return out;
}

// The record with one more whole-number value in its starting profile.
std::string WithProfileValue(const Recorded& r, const std::string& key, int value) {
  std::string body = Unpack(r.file);
  std::size_t at = 0;
  at += Varint(body, at);  // the build's name
  at += 8;                 // the content
  for (int i = 0; i < 2; ++i) at += 8, Varint(body, at);  // the generator at the reset and at the start
  Varint(body, at);        // the clock
  at += 32;                // the engine's clocks
  Varint(body, at), Varint(body, at);
  const std::size_t countAt = at;
  const std::uint64_t count = Varint(body, at);
  const std::string entry = VarintBytes(key.size()) + key + '\x01' + VarintBytes(std::uint64_t(value) << 1);
  body = body.substr(0, countAt) + VarintBytes(count + 1) + entry + body.substr(at);
  return Pack(body);
}

// Where the parts of a record's body begin that a copier may edit without
// touching what the run is: the clock, the engine's clocks and the stream.
struct BodyParts {
  std::size_t clock = 0, engineClocks = 0, streamLength = 0;
};
BodyParts PartsOf(const std::string& body) {
  BodyParts parts;
  std::size_t at = 0;
  at += Varint(body, at);  // the build's name
  at += 8;                 // the content
  for (int i = 0; i < 2; ++i) at += 8, Varint(body, at);
  parts.clock = at;
  Varint(body, at);
  parts.engineClocks = at;
  at += 32;
  Varint(body, at), Varint(body, at);
  for (std::uint64_t n = Varint(body, at); n > 0; --n) {
    at += Varint(body, at);
    const char kind = body[at++];
    if (kind == 1) Varint(body, at);
    else at += Varint(body, at);
  }
  Varint(body, at), Varint(body, at);  // the road's scene and segment
  at += 8;                             // its point and the runner's height
  at += Varint(body, at);              // its segment codes
  at += 4, Varint(body, at), at += 8;  // score, coins, distance and seconds
  at += 1;                             // flags
  parts.streamLength = at;
  return parts;
}

// The record with its body changed by `edit` (given the body and its parts).
std::string Edited(const Recorded& r, const std::function<void(std::string&, const BodyParts&)>& edit) {
  std::string body = Unpack(r.file);
  edit(body, PartsOf(body));
  return Pack(body);
}

struct Player {
  std::string id, token;
};

class ScoresVerifyTest : public testing::TestWithParam<Store> {
 protected:
  void SetUp() override {
    ASSERT_GE(Records().size(), 2u) << "the game recorded its autopilot runs";
    std::string pattern = testing::TempDir() + "zv-verify-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    if (GetParam() == Store::redis) {
      std::string problem;
      ASSERT_TRUE(redis_.Start(problem)) << problem;
    }
  }
  void TearDown() override {
    client_.reset();
    service_.Stop();
    fs::remove_all(dir_);
  }

  std::vector<std::string> StoreArgs() const {
    if (GetParam() == Store::redis) return {"--redis", redis_.address()};
    return {"--db", dir_ + "/scores.sqlite"};
  }
  // The service with the game as its verifier, and these flags besides.
  void StartService(const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = StoreArgs();
    args.insert(args.end(), {"--content", ZV_GAME_CONTENT, "--verifier", ZV_GAME_PROGRAM, "--max-registrations",
                             "1000"});
    args.insert(args.end(), more.begin(), more.end());
    std::string problem;
    service_.set_launcher(scorestest::kWithErrors);
    ASSERT_TRUE(service_.Start(args, problem)) << problem;
    client_ = std::make_unique<httplib::Client>(service_.Client());
  }

  Reply Call(const std::string& method, const std::string& path, const std::string& body = "",
             const std::string& token = "") {
    if (!client_) return {};  // the service did not start (that failure is reported already)
    return Send(*client_, method, path, body, token);
  }
  Player Register(const std::string& name) {
    Reply r = Call("POST", "/v1/players", json{{"name", name}, {"country", "DE"}, {"character", 1}}.dump());
    EXPECT_EQ(r.status, 201) << r.body;
    return r.status == 201 ? Player{r.body["id"], r.body["token"]} : Player{};
  }
  static json PostBody(const std::string& file, std::int64_t score, double seconds) {
    return json{{"score", score}, {"seconds", seconds}, {"record", scores::EncodeBase64(file)}};
  }
  Reply PostRun(const Player& p, const Recorded& r) {
    return Call("POST", "/v1/scores", PostBody(r.file, std::llround(r.run.score), r.run.seconds).dump(), p.token);
  }
  // The run's state once it is no longer pending (bounded: a replay takes well under a second).
  json Decided(const Player& p, const std::string& run) {
    json last;
    for (int i = 0; i < 600; ++i) {
      Reply r = Call("GET", "/v1/runs/" + run, "", p.token);
      if (r.status != 200) return r.body;
      last = r.body;
      if (last["state"] != "pending") return last;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return last;
  }
  json WorldTop() { return Call("GET", "/v1/top?board=world&n=100").body["entries"]; }

  std::string dir_;
  scorestest::RedisServer redis_;
  scorestest::ScoresService service_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_P(ScoresVerifyTest, ARunIsPendingThenVerifiedAndRanked) {
  StartService();
  const Recorded& run = Records()[0];
  Player ana = Register("Ana");
  Reply posted = PostRun(ana, run);
  ASSERT_EQ(posted.status, 202) << posted.body;
  EXPECT_EQ(posted.body["state"], "pending");
  EXPECT_TRUE(WorldTop().empty()) << "nothing is ranked before its replay";

  json decided = Decided(ana, posted.body["run"]);
  EXPECT_EQ(decided["state"], "verified") << decided;
  EXPECT_EQ(decided["best"], std::llround(run.run.score));
  EXPECT_EQ(decided["worldRank"], 1);
  json top = WorldTop();
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0]["name"], "Ana");
  EXPECT_EQ(top[0]["score"], std::llround(run.run.score));

  // Another player's run is not this player's to read.
  Player bea = Register("Bea");
  EXPECT_EQ(Call("GET", "/v1/runs/" + posted.body["run"].get<std::string>(), "", bea.token).status, 404);
}

TEST_P(ScoresVerifyTest, AChangedRecordIsRefusedAndNeverRanked) {
  StartService();
  const Recorded& run = Records()[0];
  Player ana = Register("Ana");
  const float higher = run.run.score + 500;
  Reply posted = Call("POST", "/v1/scores",
                      PostBody(WithResult(run, higher, run.run.seconds), std::llround(higher), run.run.seconds).dump(),
                      ana.token);
  ASSERT_EQ(posted.status, 202) << posted.body;
  json decided = Decided(ana, posted.body["run"]);
  EXPECT_EQ(decided["state"], "refused") << decided;
  EXPECT_NE(decided["reason"].get<std::string>().find("parts from the record"), std::string::npos) << decided;
  EXPECT_TRUE(WorldTop().empty());
}

TEST_P(ScoresVerifyTest, ARecordCutShortOrTooLargeIsRefusedAtOnce) {
  StartService();
  const Recorded& run = Records()[0];
  const std::int64_t score = std::llround(run.run.score);
  std::string junk(200 * 1024, '\0');
  for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 2654435761u) >> 13);
  struct Case {
    const char* what;
    json body;
    int status;
  };
  const Case cases[] = {
      {"no record", json{{"score", score}, {"seconds", run.run.seconds}}, 400},
      {"not base64", json{{"score", score}, {"seconds", run.run.seconds}, {"record", "ZVRR!!"}}, 400},
      {"cut short", PostBody(run.file.substr(0, run.file.size() / 2), score, run.run.seconds), 400},
      {"not a record", PostBody("hello, service", score, run.run.seconds), 400},
      {"a record over 128 KiB", PostBody("ZVRR\x01" + junk.substr(0, 130 * 1024), score, run.run.seconds), 413},
      {"a body over its bound", PostBody("ZVRR\x01" + junk, score, run.run.seconds), 413},
      {"another score than the record's", PostBody(run.file, score + 1, run.run.seconds), 422},
      {"another length than the record's", PostBody(run.file, score, run.run.seconds + 30), 422},
      {"a forged record past the rate rule, refused before any replay",
       PostBody(WithResult(run, 5220051.0f, 36000.0f), 5220051, 36000), 422},
      {"a start with 50 score boosters", PostBody(WithProfileValue(run, "SaveScoreBooster", 50), score, run.run.seconds),
       422},
      {"a start with an upgrade past its last level",
       PostBody(WithProfileValue(run, "SaveLevelMagnet", 11), score, run.run.seconds), 422},
  };
  int n = 0;
  // The helper makes records the service takes: a start at the upgrades' last level is one.
  {
    Player p = Register("Player 0");
    Reply r = Call("POST", "/v1/scores",
                   PostBody(WithProfileValue(run, "SaveLevelMagnet", 10), score, run.run.seconds).dump(), p.token);
    EXPECT_EQ(r.status, 202) << r.body;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Player p = Register("Player " + std::to_string(++n));  // each under the post limit
    Reply r = Call("POST", "/v1/scores", c.body.dump(), p.token);
    EXPECT_EQ(r.status, c.status) << r.body;
    client_ = std::make_unique<httplib::Client>(service_.Client());  // a 413 closes the connection
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST_P(ScoresVerifyTest, OnlyARunThatBeatsTheVerifiedBestIsReplayed) {
  StartService();
  const Recorded& high = Records()[0].run.score >= Records()[1].run.score ? Records()[0] : Records()[1];
  const Recorded& low = &high == &Records()[0] ? Records()[1] : Records()[0];
  ASSERT_LT(low.run.score, high.run.score);
  Player ana = Register("Ana");
  Reply first = PostRun(ana, high);
  ASSERT_EQ(first.status, 202) << first.body;
  ASSERT_EQ(Decided(ana, first.body["run"])["state"], "verified");
  // Lower than the verified best: answered at once with the best, counted, never replayed.
  Reply second = PostRun(ana, low);
  EXPECT_EQ(second.status, 200) << second.body;
  EXPECT_EQ(second.body["best"], std::llround(high.run.score));
  EXPECT_EQ(second.body["worldRank"], 1);
}

TEST_P(ScoresVerifyTest, AFullQueueAnswers503AndLosesNothingAcknowledged) {
  StartService({"--verify-workers", "0", "--verify-queue", "2"});
  Player ana = Register("Ana"), bea = Register("Bea"), cai = Register("Cai");
  Reply first = PostRun(ana, Records()[0]);
  ASSERT_EQ(first.status, 202);
  Reply second = PostRun(bea, Records()[1]);
  ASSERT_EQ(second.status, 202);
  httplib::Result full = client_->Post("/v1/scores", {{"Authorization", "Bearer " + cai.token}},
                                       PostBody(Records()[0].file, std::llround(Records()[0].run.score),
                                                Records()[0].run.seconds).dump(),
                                       "application/json");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->status, 503) << full->body;
  EXPECT_FALSE(full->get_header_value("Retry-After").empty());

  // A service with workers takes up every run that was acknowledged.
  client_.reset();
  service_.Stop();
  StartService();
  EXPECT_EQ(Decided(ana, first.body["run"])["state"], "verified");
  EXPECT_EQ(Decided(bea, second.body["run"])["state"], "verified");
  EXPECT_EQ(WorldTop().size(), 2u);
}

// A replay is bounded in time: a verifier past it is killed with what it started,
// the run is tried again, and after the third time it is refused, never ranked.
TEST_P(ScoresVerifyTest, AVerifierPastItsTimeIsKilledAndTheRunRefusedAfterThreeTries) {
  const std::string pids = dir_ + "/pids", stuck = dir_ + "/stuck.sh";
  {
    std::ofstream script(stuck);
    script << "#!/bin/sh\nsleep 60 &\necho $! >> " << pids << "\nwait\n";
  }
  fs::permissions(stuck, fs::perms::owner_all);
  StartService({"--verifier", stuck, "--verify-seconds", "0.5", "--verify-workers", "1"});
  Player ana = Register("Ana");
  Reply posted = PostRun(ana, Records()[0]);
  ASSERT_EQ(posted.status, 202) << posted.body;
  json decided = Decided(ana, posted.body["run"]);
  EXPECT_EQ(decided["state"], "refused") << decided;
  EXPECT_NE(decided.value("reason", "").find("longer than"), std::string::npos) << decided;
  EXPECT_TRUE(WorldTop().empty());
  std::ifstream started(pids);
  int tries = 0;
  for (pid_t pid; started >> pid; ++tries) {
    // Gone once its parent's parent has reaped it (a moment after the kill).
    for (int i = 0; i < 200 && kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(kill(pid, 0), 0) << "what the verifier started was killed too";
  }
  EXPECT_EQ(tries, 3);
}

// A hundred fresh accounts post invented runs at the rate rule's very limit
// (5,220,050 points in 36,000 s): without a record, with a made-up one, with a
// real one claiming more than it holds, and with a real one whose result was
// written over (replayed once, for its first poster; the same run from the others
// is refused at once). None reaches a board.
TEST_P(ScoresVerifyTest, InventedScoresFromFreshAccountsReachNoBoard) {
  StartService({"--verify-workers", "4"});
  const Recorded& real = Records()[0];
  const std::int64_t claimed = 5220050;
  const double seconds = 36000;
  const std::string forged = WithResult(real, static_cast<float>(claimed), static_cast<float>(seconds));
  std::vector<std::pair<Player, std::string>> pending;
  for (int i = 0; i < 100; ++i) {
    Player p = Register("Cheat " + std::to_string(i));
    json body = i % 4 == 0   ? json{{"score", claimed}, {"seconds", seconds}}
                : i % 4 == 1 ? PostBody("ZVRR\x01" + std::string(600, static_cast<char>(i)), claimed, seconds)
                : i % 4 == 2 ? PostBody(real.file, claimed, seconds)
                             : PostBody(forged, claimed, seconds);
    Reply r = Call("POST", "/v1/scores", body.dump(), p.token);
    if (i == 3) {
      EXPECT_EQ(r.status, 202) << r.body;
      if (r.status == 202) pending.emplace_back(p, r.body["run"]);
    } else if (i % 4 == 3) {
      EXPECT_EQ(r.status, 409) << "the forged record belongs to its first poster: " << r.body;
    } else {
      EXPECT_TRUE(r.status == 400 || r.status == 422) << i << ": " << r.status << " " << r.body;
    }
  }
  for (const auto& [p, run] : pending) EXPECT_EQ(Decided(p, run)["state"], "refused");
  EXPECT_TRUE(WorldTop().empty());
  EXPECT_TRUE(Call("GET", "/v1/top?board=DE&n=20").body["entries"].empty());
}

// One good run copied to many accounts ranks one of them: the first to post it.
// A copy edited where the run stays the same run is still the same run.
TEST_P(ScoresVerifyTest, OneRecordPostedFromManyAccountsRanksOnlyItsFirstPoster) {
  StartService();
  const Recorded& run = Records()[0];
  Player ana = Register("Ana");
  Reply first = PostRun(ana, run);
  ASSERT_EQ(first.status, 202) << first.body;
  for (int i = 1; i < 20; ++i) {
    Player copier = Register("Copy " + std::to_string(i));
    Reply r = PostRun(copier, run);
    EXPECT_EQ(r.status, 409) << i << ": " << r.body;
    EXPECT_EQ(r.body.value("error", ""), "this run was posted by another player") << r.body;
  }
  EXPECT_EQ(Decided(ana, first.body["run"])["state"], "verified");
  json top = WorldTop();
  ASSERT_EQ(top.size(), 1u) << top;
  EXPECT_EQ(top[0]["name"], "Ana");

  // Its owner may post it again, as before: counted against the best it set.
  Reply again = PostRun(ana, run);
  EXPECT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(again.body["best"], std::llround(run.run.score));

  struct Copy {
    const char* what;
    std::string file;
  };
  const Copy copies[] = {
      {"an input after the run ended", Edited(run, [](std::string& body, const BodyParts& parts) {
         std::size_t at = parts.streamLength;
         const std::uint64_t length = Varint(body, at);
         body = body.substr(0, parts.streamLength) + VarintBytes(length + 3) + body.substr(at) + std::string("\x01\x10\x00", 3);
       })},
      {"another clock", Edited(run, [](std::string& body, const BodyParts& parts) {
         std::size_t at = parts.clock;
         const std::uint64_t clock = Varint(body, at);
         body = body.substr(0, parts.clock) + VarintBytes(clock + 7200) + body.substr(at);
       })},
      {"other engine clocks", Edited(run, [](std::string& body, const BodyParts& parts) {
         for (int i = 0; i < 3; ++i) body[parts.engineClocks + 8 * i + 7] ^= 0x01;
       })},
      {"a starting profile with one more value", WithProfileValue(run, "SaveLevelMagnet", 10)},
  };
  for (const Copy& c : copies) {
    SCOPED_TRACE(c.what);
    scores::RecordedRun read;
    std::string error;
    ASSERT_TRUE(scores::ReadRunRecord(c.file, read, error)) << error;
    EXPECT_EQ(scores::RunIdentity(read), scores::RunIdentity(run.run));
    Player copier = Register(std::string("Edit ") + c.what[0]);
    Reply r = Call("POST", "/v1/scores", PostBody(c.file, std::llround(run.run.score), run.run.seconds).dump(),
                   copier.token);
    EXPECT_EQ(r.status, 409) << r.body;
  }
  EXPECT_EQ(WorldTop().size(), 1u);

  // Another run is nobody else's.
  Player bea = Register("Bea");
  EXPECT_NE(scores::RunIdentity(Records()[1].run), scores::RunIdentity(run.run));
  Reply other = PostRun(bea, Records()[1]);
  ASSERT_EQ(other.status, 202) << other.body;
  EXPECT_EQ(Decided(bea, other.body["run"])["state"], "verified");
  EXPECT_EQ(WorldTop().size(), 2u);
}

// Accounts posting one record at the same moment: exactly one owns it.
TEST_P(ScoresVerifyTest, AccountsRacingOneRecordLeaveOneOwner) {
  StartService();
  const Recorded& run = Records()[0];
  constexpr int kRacers = 12;
  std::vector<Player> players;
  for (int i = 0; i < kRacers; ++i) players.push_back(Register("Racer " + std::to_string(i)));
  const std::string body = PostBody(run.file, std::llround(run.run.score), run.run.seconds).dump();
  std::vector<Reply> replies(kRacers);
  std::latch ready(kRacers);
  std::vector<std::thread> racers;
  for (int i = 0; i < kRacers; ++i)
    racers.emplace_back([&, i] {
      httplib::Client client = service_.Client();
      Send(client, "GET", "/v1/health");  // connected before the start
      ready.arrive_and_wait();
      replies[i] = Send(client, "POST", "/v1/scores", body, players[i].token);
    });
  for (std::thread& t : racers) t.join();
  int winner = -1, refused = 0;
  for (int i = 0; i < kRacers; ++i) {
    if (replies[i].status == 202) {
      EXPECT_EQ(winner, -1) << "a second account was taken: " << i;
      winner = i;
    } else {
      EXPECT_EQ(replies[i].status, 409) << replies[i].body;
      ++refused;
    }
  }
  ASSERT_NE(winner, -1) << "one account owns the run";
  EXPECT_EQ(refused, kRacers - 1);
  EXPECT_EQ(Decided(players[winner], replies[winner].body["run"])["state"], "verified");
  json top = WorldTop();
  ASSERT_EQ(top.size(), 1u) << top;
  EXPECT_EQ(top[0]["name"], "Racer " + std::to_string(winner));
}

// With Redis, verifiers on any machine share the queue: one that dies mid-replay
// leaves its run pending, and another takes it over once it has gone quiet.
// (The SQLite queue's workers are the service's own threads and children.)
class SharedQueueTest : public ScoresVerifyTest {};

TEST_P(SharedQueueTest, ARunWhoseWorkerDiesIsReplayedByAnother) {
  StartService({"--verify-workers", "0"});
  // A verifier that stops for good: it says it has started, then only sleeps.
  const std::string pidFile = dir_ + "/stuck.pid", stuck = dir_ + "/stuck.sh";
  {
    std::ofstream script(stuck);
    script << "#!/bin/sh\necho $$ > " << pidFile << ".part && mv " << pidFile << ".part " << pidFile
           << "\nexec sleep 60\n";
  }
  fs::permissions(stuck, fs::perms::owner_all);
  auto worker = [&](const std::string& verifier) {
    auto w = std::make_unique<scorestest::ChildProcess>();
    EXPECT_TRUE(w->Start({ZV_SCORES_PROGRAM, "--verify-worker", "--redis", redis_.address(), "--content", ZV_GAME_CONTENT,
                          "--verifier", verifier, "--verify-workers", "1", "--verify-claim-seconds", "1"}));
    EXPECT_NE(w->ReadLine(30).find("replaying runs"), std::string::npos);
    return w;
  };
  auto first = worker(stuck);
  Player ana = Register("Ana");
  Reply posted = PostRun(ana, Records()[0]);
  ASSERT_EQ(posted.status, 202) << posted.body;
  for (int i = 0; i < 300 && !fs::exists(pidFile); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(fs::exists(pidFile)) << "the first worker took the run";
  first->Stop(9);  // it dies mid-replay
  const pid_t stuckPid = std::atoi(ReadFile(pidFile).c_str());
  if (stuckPid > 0) kill(stuckPid, SIGKILL);
  EXPECT_EQ(Call("GET", "/v1/runs/" + posted.body["run"].get<std::string>(), "", ana.token).body["state"], "pending");

  auto second = worker(ZV_GAME_PROGRAM);
  json decided = Decided(ana, posted.body["run"]);
  EXPECT_EQ(decided["state"], "verified") << decided;
  json top = WorldTop();
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0]["score"], std::llround(Records()[0].run.score));
  second->Stop();
}

std::string StoreName(const testing::TestParamInfo<Store>& info) {
  return info.param == Store::sqlite ? "SQLite" : "Redis";
}
INSTANTIATE_TEST_SUITE_P(Stores, ScoresVerifyTest, testing::Values(Store::sqlite, Store::redis), StoreName);
INSTANTIATE_TEST_SUITE_P(Redis, SharedQueueTest, testing::Values(Store::redis), StoreName);

}  // namespace
