// Load test of the score service on loopback, bounded in time: starts
// zorvane-scores over SQLite and over a throwaway redis-server, registers
// players, then many concurrent keep-alive clients post scores and read boards
// for a fixed time; prints requests per second and latency percentiles per kind.
//   bench_scores_load [--seconds S] [--clients N] [--players P] [--redis-appendfsync always|everysec|off]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "service_harness.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

enum Kind { kPost, kTop, kRivals, kFriends, kKinds };
constexpr const char* kKindNames[kKinds] = {"post score", "top 20", "rivals", "friends (10)"};
constexpr int kKindShare[kKinds] = {20, 40, 20, 20};  // percent of the mix
constexpr const char* kCountries[] = {"DE", "BR", "FR", "JP", "US", "IN", "ES", "IT"};

struct Player {
  std::string token, code;
};

struct Tally {
  std::vector<float> ms[kKinds];
  long failed[kKinds] = {};
};

double Percentile(std::vector<float>& v, double p) {
  if (v.empty()) return 0;
  std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
  return v[i];
}

using Copies = std::vector<const scorestest::ScoresService*>;

std::vector<Player> RegisterPlayers(const Copies& copies, int count, int clients) {
  std::vector<Player> players(static_cast<std::size_t>(count));
  std::atomic<int> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < clients; ++t)
    threads.emplace_back([&, t] {
      httplib::Client c = copies[static_cast<std::size_t>(t) % copies.size()]->Client();
      c.set_keep_alive(true);
      for (int i; (i = next++) < count;) {
        json body{{"name", "Runner " + std::to_string(i)}, {"country", kCountries[i % 8]}, {"character", i % 64}};
        httplib::Result r = c.Post("/v1/players", body.dump(), "application/json");
        if (!r || r->status != 201)
          std::fprintf(stderr, "registration %d: %s\n", i,
                       r ? std::to_string(r->status).c_str() : httplib::to_string(r.error()).c_str());
        if (r && r->status == 201) {
          json answer = json::parse(r->body);
          players[static_cast<std::size_t>(i)] = {answer["token"], answer["friendCode"]};
        }
      }
    });
  for (std::thread& t : threads) t.join();
  return players;
}

// One store: the same mix of requests from `clients` threads for `seconds`,
// the clients spread over the copies of the service.
void Measure(const char* store, const Copies& copies, int players, int clients, double seconds) {
  Clock::time_point t0 = Clock::now();
  std::vector<Player> roster = RegisterPlayers(copies, players, clients);
  double registerSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  std::erase_if(roster, [](const Player& p) { return p.token.empty(); });
  long registered = static_cast<long>(roster.size());
  if (roster.empty()) return;

  // Each player posts at most six times (the service's limit per minute): slot k is player k % P.
  std::atomic<long> nextPost{0};
  const long postSlots = 6L * registered;
  std::vector<Tally> tallies(static_cast<std::size_t>(clients));
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  Clock::time_point start = Clock::now();
  for (int t = 0; t < clients; ++t)
    threads.emplace_back([&, t] {
      httplib::Client c = copies[static_cast<std::size_t>(t) % copies.size()]->Client();
      c.set_keep_alive(true);
      std::mt19937 random(static_cast<unsigned>(t) * 7919u + 1u);
      Tally& tally = tallies[static_cast<std::size_t>(t)];
      while (!stop.load(std::memory_order_relaxed)) {
        int roll = static_cast<int>(random() % 100);
        Kind kind = kPost;
        for (int k = 0, sum = 0; k < kKinds; ++k)
          if (roll < (sum += kKindShare[k])) {
            kind = static_cast<Kind>(k);
            break;
          }
        long slot = kind == kPost ? nextPost++ : 0;
        if (kind == kPost && slot >= postSlots) kind = kTop;  // every post slot used: read instead
        Clock::time_point before = Clock::now();
        auto send = [&]() -> httplib::Result {
          if (kind == kPost) {
            const Player& p = roster[static_cast<std::size_t>(slot % static_cast<long>(roster.size()))];
            json body{{"score", static_cast<int>(random() % 50000)}, {"seconds", 600}};
            return c.Post("/v1/scores", {{"Authorization", "Bearer " + p.token}}, body.dump(), "application/json");
          }
          if (kind == kTop) return c.Get(random() % 2 ? "/v1/top?board=world&n=20" : "/v1/top?board=DE&n=20");
          if (kind == kRivals)
            return c.Get("/v1/rivals?board=" + std::string(kCountries[random() % 8]) +
                         "&score=" + std::to_string(random() % 50000) + "&n=5");
          std::string codes;
          for (int i = 0; i < 10; ++i) codes += (i ? "," : "") + roster[random() % roster.size()].code;
          return c.Get("/v1/friends?codes=" + codes);
        };
        httplib::Result r = send();
        float ms = std::chrono::duration<float, std::milli>(Clock::now() - before).count();
        if (r && r->status == 200)
          tally.ms[kind].push_back(ms);
        else
          ++tally.failed[kind];
      }
    });
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (std::thread& th : threads) th.join();
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

  std::printf("\n%s: %ld players registered in %.2f s (%.0f a second); %d clients for %.1f s\n", store, registered,
              registerSeconds, static_cast<double>(registered) / registerSeconds, clients, elapsed);
  std::printf("  %-14s %10s %10s %9s %9s %9s %7s\n", "request", "count", "per s", "p50 ms", "p99 ms", "max ms",
              "failed");
  long all = 0, allFailed = 0;
  std::vector<float> every;
  for (int k = 0; k < kKinds; ++k) {
    std::vector<float> ms;
    long failed = 0;
    for (Tally& t : tallies) {
      ms.insert(ms.end(), t.ms[k].begin(), t.ms[k].end());
      failed += t.failed[k];
    }
    every.insert(every.end(), ms.begin(), ms.end());
    all += static_cast<long>(ms.size());
    allFailed += failed;
    float max = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    std::printf("  %-14s %10zu %10.0f %9.2f %9.2f %9.1f %7ld\n", kKindNames[k], ms.size(),
                static_cast<double>(ms.size()) / elapsed, Percentile(ms, 0.5), Percentile(ms, 0.99),
                static_cast<double>(max), failed);
  }
  std::printf("  %-14s %10ld %10.0f %9.2f %9.2f %9s %7ld\n", "all", all, static_cast<double>(all) / elapsed,
              Percentile(every, 0.5), Percentile(every, 0.99), "", allFailed);
}

// Every client of the load comes from one address, far past what one real address sends.
std::vector<std::string> WithLoadLimits(std::vector<std::string> store) {
  store.insert(store.end(), {"--max-registrations", "1000000", "--max-connections-per-address", "4096"});
  return store;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 5;
  int clients = 32, players = 6000;
  std::string appendfsync = "always";  // the README's setting; "off" runs Redis without its append-only file
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--seconds")) seconds = std::clamp(std::atof(argv[i + 1]), 0.5, 120.0);
    else if (!std::strcmp(argv[i], "--clients")) clients = std::clamp(std::atoi(argv[i + 1]), 1, 512);
    else if (!std::strcmp(argv[i], "--players")) players = std::clamp(std::atoi(argv[i + 1]), 10, 1000000);
    else if (!std::strcmp(argv[i], "--redis-appendfsync")) appendfsync = argv[i + 1];
  }
  std::printf("zorvane-scores on loopback: mix %d%% posts, %d%% top, %d%% rivals, %d%% friends; %u cores; "
              "Redis appendfsync %s\n",
              kKindShare[kPost], kKindShare[kTop], kKindShare[kRivals], kKindShare[kFriends],
              std::thread::hardware_concurrency(), appendfsync.c_str());

  std::string problem;
  char dir[] = "/tmp/zv-scores-bench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  {
    scorestest::ScoresService sqlite;
    if (!sqlite.Start(WithLoadLimits({"--db", std::string(dir) + "/scores.sqlite"}), problem)) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      return 1;
    }
    Measure("SQLite", {&sqlite}, players, clients, seconds);
  }
  for (int copies : {1, 2}) {
    scorestest::RedisServer redis;
    scorestest::ScoresService services[2];
    const bool off = appendfsync == "off";
    bool started = redis.Start(problem, off ? std::vector<std::string>{"--appendonly", "no"}
                                            : std::vector<std::string>{"--appendonly", "yes", "--appendfsync", appendfsync});
    for (int i = 0; started && i < copies; ++i)
      started = services[i].Start(WithLoadLimits({"--redis", redis.address(), "--redis-durability",
                                                  appendfsync == "always" ? "always" : off ? "unchecked" : appendfsync}),
                                  problem);
    if (!started) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      return 1;
    }
    Measure(copies == 1 ? "Redis, one service" : "Redis, two services", copies == 1 ? Copies{&services[0]}
                                                                                      : Copies{&services[0], &services[1]},
            players, clients, seconds);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
