// Redis without a single point of failure: the service finds its primary
// through three Sentinels, keeps answering (503 while there is no primary) when
// the primary is killed under load, goes on against the promoted replica, and no
// acknowledged post is missing there. With its replica gone a post is refused
// (503), not acknowledged unsafely, and accepted again once the replica is back.
#include <gtest/gtest.h>
#include <hiredis.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "base64.h"
#include "run_record_reader.h"
#include "service_harness.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;
using scorestest::Reply;
using scorestest::Send;

// One reply of a command to a Redis on loopback; empty when it does not answer.
std::string Ask(int port, const std::string& command, const std::string& field = "") {
  redisContext* c = redisConnectWithTimeout("127.0.0.1", port, timeval{1, 0});
  std::string out;
  if (c && !c->err) {
    redisSetTimeout(c, timeval{1, 0});
    auto* r = static_cast<redisReply*>(redisCommand(c, command.c_str()));
    if (r && (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS)) out.assign(r->str, r->len);
    if (r && r->type == REDIS_REPLY_INTEGER) out = std::to_string(r->integer);
    if (r && r->type == REDIS_REPLY_ARRAY) {
      for (std::size_t i = 0; i + 1 < r->elements; ++i)  // a flat list of names and values, or an address pair
        if (field.empty() ? i == 1 : std::string(r->element[i]->str ? r->element[i]->str : "") == field) {
          out = field.empty() ? std::string(r->element[i]->str) : std::string(r->element[i + 1]->str);
          break;
        }
    }
    if (r) freeReplyObject(r);
  }
  redisFree(c);
  return out;
}

// Replicas that have their copy and follow the primary's writes.
int OnlineReplicas(int port) {
  std::string info = Ask(port, "INFO replication");
  int online = 0;
  for (std::size_t at = 0; (at = info.find("state=online", at)) != std::string::npos; ++at) ++online;
  return online;
}

// Waits, up to `seconds`, for `done`; false when it never came.
template <typename F>
bool WaitFor(double seconds, F done) {
  Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// A Sentinel watching the primary "zv", in a folder of its own (it rewrites its file).
class Sentinel {
 public:
  bool Start(int primaryPort) {
    dir_ = testing::TempDir() + "zv-sentinel-" + std::to_string(getpid()) + "-" + std::to_string(primaryPort) + "-" +
           std::to_string(count_++);
    std::filesystem::create_directories(dir_);
    port_ = scorestest::FreePort();
    std::ofstream(dir_ + "/sentinel.conf") << "port " << port_ << "\nbind 127.0.0.1\ndir " << dir_
                                           << "\nlogfile \"\"\nsentinel monitor zv 127.0.0.1 " << primaryPort
                                           << " 2\nsentinel down-after-milliseconds zv 1000\n"
                                              "sentinel failover-timeout zv 4000\nsentinel parallel-syncs zv 2\n";
    if (!process_.Start({"sh", "-c", "exec redis-server \"$0\" --sentinel > /dev/null", dir_ + "/sentinel.conf"}))
      return false;
    return WaitFor(10, [&] { return Ask(port_, "PING") == "PONG"; });
  }
  ~Sentinel() {
    process_.Stop();
    std::filesystem::remove_all(dir_);
  }
  int port() const { return port_; }

 private:
  static inline int count_ = 0;
  scorestest::ChildProcess process_;
  std::string dir_;
  int port_ = 0;
};

// A primary sends its data to a new replica at once (by default it waits 5 s for more replicas to come).
std::vector<std::string> Durable(const std::vector<std::string>& more = {}) {
  std::vector<std::string> out = scorestest::kDurableRedis;
  out.insert(out.end(), {"--repl-diskless-sync-delay", "0"});
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

struct Runner {
  std::string id, token;
};

Runner Register(httplib::Client& c, int i) {
  Reply r = Send(c, "POST", "/v1/players", json{{"name", "R" + std::to_string(i)}, {"country", "DE"}, {"character", 1}}.dump());
  EXPECT_EQ(r.status, 201) << r.body;
  return r.status == 201 ? Runner{r.body["id"], r.body["token"]} : Runner{};
}

TEST(RedisSentinel, AFailoverUnderLoadLosesNoAcknowledgedPost) {
  std::string problem;
  scorestest::RedisServer primary, replicaA, replicaB;
  ASSERT_TRUE(primary.Start(problem, Durable())) << problem;
  const std::string of = std::to_string(primary.port());
  ASSERT_TRUE(replicaA.Start(problem, Durable({"--replicaof", "127.0.0.1", of}))) << problem;
  ASSERT_TRUE(replicaB.Start(problem, Durable({"--replicaof", "127.0.0.1", of}))) << problem;
  ASSERT_TRUE(WaitFor(10, [&] { return OnlineReplicas(primary.port()) == 2; }));
  Sentinel sentinels[3];
  std::string list;
  for (Sentinel& s : sentinels) {
    ASSERT_TRUE(s.Start(primary.port()));
    list += (list.empty() ? "" : ",") + std::string("127.0.0.1:") + std::to_string(s.port());
  }
  // Every Sentinel knows the other two and both replicas before the primary goes.
  ASSERT_TRUE(WaitFor(15, [&] {
    for (Sentinel& s : sentinels)
      if (Ask(s.port(), "SENTINEL master zv", "num-other-sentinels") != "2" ||
          Ask(s.port(), "SENTINEL master zv", "num-slaves") != "2")
        return false;
    return true;
  }));

  scorestest::ScoresService service;
  ASSERT_TRUE(service.Start({"--redis-sentinel", list, "--redis-master", "zv", "--max-registrations", "1000"}, problem))
      << problem;
  httplib::Client setup = service.Client();
  std::vector<Runner> runners;
  for (int i = 0; i < 200; ++i) runners.push_back(Register(setup, i));

  // Four clients post rising scores (each runner at most six times: the post limit); the primary is killed midway.
  std::mutex mutex;
  std::map<std::string, int> acknowledged;  // runner id -> best acknowledged score
  std::map<int, int> statuses;
  std::atomic<int> okAfterKill{0};
  std::atomic<bool> killed{false}, stop{false};
  std::vector<std::thread> clients;
  for (int t = 0; t < 4; ++t)
    clients.emplace_back([&, t] {
      httplib::Client c = service.Client();
      for (int k = 0; !stop && k < 6 * 50; ++k) {
        const Runner& r = runners[static_cast<std::size_t>(t * 50 + k % 50)];
        int score = 100 + k;
        Reply answer = Send(c, "POST", "/v1/scores", json{{"score", score}, {"seconds", 600}}.dump(), r.token);
        std::lock_guard lock(mutex);
        ++statuses[answer.status];
        if (answer.status == 200) {
          acknowledged[r.id] = std::max(acknowledged[r.id], score);
          if (killed) ++okAfterKill;
        }
        // Paced, so the runners' posts (six a minute each) last through the failover.
        std::this_thread::sleep_for(std::chrono::milliseconds(answer.status == 200 ? 20 : 200));
      }
    });
  bool warm = WaitFor(10, [&] {
    std::lock_guard lock(mutex);
    return statuses[200] >= 40;
  });
  EXPECT_TRUE(warm) << "posts were not acknowledged before the failover";
  primary.Kill();
  Clock::time_point killedAt = Clock::now();
  killed = true;
  // The failover takes a few seconds; the clients go on until some posts are acknowledged by the new primary.
  EXPECT_TRUE(warm && WaitFor(25, [&] { return okAfterKill >= 20; })) << "no posts were acknowledged after the failover";
  double outage = std::chrono::duration<double>(Clock::now() - killedAt).count();
  stop = true;
  for (std::thread& c : clients) c.join();
  std::printf("posts were acknowledged again %.1f s after the primary was killed\n", outage);

  for (const auto& [status, count] : statuses) EXPECT_TRUE(status == 200 || status == 503) << status << " x" << count;
  // The promoted primary, as Sentinel names it (an address and a port).
  redisContext* c = redisConnect("127.0.0.1", sentinels[0].port());
  auto* addr = static_cast<redisReply*>(redisCommand(c, "SENTINEL get-master-addr-by-name zv"));
  ASSERT_TRUE(addr && addr->type == REDIS_REPLY_ARRAY && addr->elements == 2);
  int port = std::atoi(addr->element[1]->str);
  freeReplyObject(addr);
  redisFree(c);
  EXPECT_NE(port, primary.port());
  EXPECT_GT(statuses[200], 20);
  for (const auto& [id, best] : acknowledged) {
    std::string stored = Ask(port, "ZSCORE zv:board:world " + id);
    EXPECT_FALSE(stored.empty()) << id << " is missing after the failover";
    if (!stored.empty()) {
      EXPECT_GE(std::atoi(stored.c_str()), best) << id;
    }
  }
  service.Stop();
}

TEST(RedisSentinel, WithoutItsReplicaAPostIsRefusedUntilItReturns) {
  std::string problem;
  scorestest::RedisServer primary, replica;
  ASSERT_TRUE(primary.Start(problem, Durable())) << problem;
  ASSERT_TRUE(replica.Start(problem, Durable({"--replicaof", "127.0.0.1", std::to_string(primary.port())}))) << problem;
  ASSERT_TRUE(WaitFor(10, [&] { return OnlineReplicas(primary.port()) == 1; }));
  scorestest::ScoresService service;
  ASSERT_TRUE(service.Start({"--redis", primary.address(), "--redis-replicas", "1"}, problem)) << problem;
  httplib::Client c = service.Client();
  std::vector<Runner> runners;
  for (int i = 0; i < 8; ++i) runners.push_back(Register(c, i));
  auto post = [&](const Runner& r, int score) {
    return Send(c, "POST", "/v1/scores", json{{"score", score}, {"seconds", 600}}.dump(), r.token).status;
  };
  ASSERT_EQ(post(runners[0], 500), 200);

  replica.Kill();
  EXPECT_EQ(post(runners[1], 600), 503) << "a post was acknowledged with no replica to keep it";
  EXPECT_EQ(Send(c, "POST", "/v1/players", R"({"name": "Late", "country": "", "character": 0})").status, 503);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // health keeps a verdict for a second
  EXPECT_EQ(Send(c, "GET", "/v1/health").status, 503);

  ASSERT_TRUE(replica.Restart(problem)) << problem;
  int next = 2;
  EXPECT_TRUE(WaitFor(20, [&] { return next < 8 && post(runners[static_cast<std::size_t>(next++)], 700) == 200; }))
      << "posts were not accepted again once the replica was back";
  EXPECT_EQ(Ask(replica.port(), "ZSCORE zv:board:world " + runners[0].id), "500");
  EXPECT_EQ(Ask(replica.port(), "ZSCORE zv:board:world " + runners[static_cast<std::size_t>(next - 1)].id), "700");
  service.Stop();
  // Throwaway copies: a primary asked to stop would first wait up to 10 s for its replica to catch up.
  replica.Kill();
  primary.Kill();
}

// Runs replayed before they are ranked, with Sentinel: the queue finds the primary
// as the store does, and a run is answered 202 only once the replica has it too.
TEST(RedisSentinel, ARunWaitsOnThePrimaryAndItsReplicaAndIsReplayed) {
  std::string problem;
  scorestest::RedisServer primary, replica;
  ASSERT_TRUE(primary.Start(problem, Durable())) << problem;
  ASSERT_TRUE(replica.Start(problem, Durable({"--replicaof", "127.0.0.1", std::to_string(primary.port())}))) << problem;
  ASSERT_TRUE(WaitFor(10, [&] { return OnlineReplicas(primary.port()) == 1; }));
  Sentinel sentinel;
  ASSERT_TRUE(sentinel.Start(primary.port()));

  const std::string dir = testing::TempDir() + "zv-sentinel-run-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/run.zvrr";
  ASSERT_EQ(std::system((std::string(ZV_GAME_PROGRAM) + " --headless --seconds 40 --seed 3 --data-dir " + dir +
                         "/data --fresh --record " + path + " > /dev/null 2>&1")
                            .c_str()),
            0);
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  scores::RecordedRun run;
  std::string error;
  ASSERT_TRUE(scores::ReadRunRecord(file, run, error)) << error;
  std::filesystem::remove_all(dir);

  scorestest::ScoresService service;
  ASSERT_TRUE(service.Start({"--redis-sentinel", "127.0.0.1:" + std::to_string(sentinel.port()), "--redis-master", "zv",
                             "--content", ZV_GAME_CONTENT, "--verifier", ZV_GAME_PROGRAM},
                            problem))
      << problem;
  httplib::Client c = service.Client();
  Runner ana = Register(c, 0);
  Reply posted = Send(c, "POST", "/v1/scores",
                      json{{"score", std::llround(run.score)}, {"seconds", run.seconds}, {"record", scores::EncodeBase64(file)}}
                          .dump(),
                      ana.token);
  ASSERT_EQ(posted.status, 202) << posted.body;
  const std::string id = posted.body["run"];
  EXPECT_EQ(Ask(replica.port(), "HGET zv:run:" + id + " player"), ana.id) << "the replica had the run before the 202";
  json state;
  EXPECT_TRUE(WaitFor(60, [&] {
    state = Send(c, "GET", "/v1/runs/" + id, "", ana.token).body;
    return state.is_object() && state.value("state", "") != "pending";
  }));
  EXPECT_EQ(state["state"], "verified") << state;
  json top = Send(c, "GET", "/v1/top?n=10").body["entries"];
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0]["score"], std::llround(run.score));
}

}  // namespace
