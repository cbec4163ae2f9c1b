// Load test of the score service on loopback, bounded in time. Fills a store with
// P players who already have scores (written straight into SQLite or Redis, as a
// grown service would hold them), starts zorvane-scores on it (one or several
// copies on one Redis), then measures each request kind on its own and the mix:
// requests a second and latency percentiles from N keep-alive clients. A plain
// answer is measured first, as the ceiling of what any handler could reach on this
// machine, three ways: from the same HTTP library in this process (client and
// server share one process), from it in a process of its own (as the service is
// measured), and from the service's own connection layer with the same library
// behind it, in a process of its own (the service without its store).
// --older-program runs another build beside this one: both on the same players
// (and the same Redis), each kind measured on the older build and then on this
// one, so a machine whose load changes during the run treats both alike.
//   bench_scores_load [--players P] [--seconds S] [--clients N] [--stores sqlite,redis] [--copies 1,2]
//                     [--redis-appendfsync always|everysec|off] [--older-program PATH]
//                     [--kinds top,rivals,country,friends,post,new,mixed]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

#include "front.h"
#include "redis_store.h"
#include "service_harness.h"
#include "sha256.h"
#include "sqlite_store.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr const char* kCountries[] = {"DE", "BR", "FR", "JP", "US", "IN", "ES", "IT"};
constexpr int kTopScore = 50000;

struct Player {
  std::string token, code;
};

// The same players every run: ids, tokens and codes follow from the index, scores from a fixed seed.
std::vector<scores::ImportedPlayer> MakePlayers(int count, std::vector<Player>& roster) {
  std::vector<scores::ImportedPlayer> out(static_cast<std::size_t>(count));
  roster.resize(out.size());
  std::mt19937 random(27);
  for (int i = 0; i < count; ++i) {
    scores::ImportedPlayer& p = out[static_cast<std::size_t>(i)];
    char id[17], token[65];
    std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(i) * 0x9E3779B97F4A7C15ull);
    std::snprintf(token, sizeof token, "%016llx%016x%032x", static_cast<unsigned long long>(i) * 0xD1B54A32D192ED03ull,
                  i, 27);
    std::string code(8, '2');
    for (int k = 7, v = i; k >= 0; --k, v /= 32) code[static_cast<std::size_t>(k)] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ"[v % 32];
    p.player = {id, scores::Sha256Hex(token), code, {"Runner " + std::to_string(i), kCountries[i % 8], i % 64}};
    p.best = static_cast<std::int64_t>(random() % kTopScore);
    roster[static_cast<std::size_t>(i)] = {token, code};
  }
  return out;
}

// Picks the sample at index p times the size, capped at the last one: 10 samples at 0.5 give index
// 5 of the sorted order. nth_element sorts only as far as needed and reorders the caller's vector.
// An empty list gives 0.
double Percentile(std::vector<float>& v, double p) {
  if (v.empty()) return 0;
  std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
  return v[i];
}

// One request of a kind, sent on a client's own connection; returns whether it got a 200 (201 for a new player).
using Send = std::function<bool(httplib::Client&, std::mt19937&)>;

struct Result {
  double perSecond = 0, p50 = 0, p99 = 0;
  long failed = 0;
};

// `clients` threads send `send` for `seconds` over keep-alive connections spread over the ports.
Result Hammer(const std::vector<int>& ports, int clients, double seconds, const Send& send) {
  std::vector<std::vector<float>> ms(static_cast<std::size_t>(clients));
  std::atomic<long> failed{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < clients; ++t)
    threads.emplace_back([&, t] {
      httplib::Client c("127.0.0.1", ports[static_cast<std::size_t>(t) % ports.size()]);
      c.set_keep_alive(true);
      c.set_tcp_nodelay(true);
      c.set_read_timeout(10);
      std::mt19937 random(static_cast<unsigned>(t) * 7919u + 1u);
      while (!stop.load(std::memory_order_relaxed)) {
        Clock::time_point before = Clock::now();
        bool ok = send(c, random);
        if (ok)
          ms[static_cast<std::size_t>(t)].push_back(std::chrono::duration<float, std::milli>(Clock::now() - before).count());
        else
          ++failed;
      }
    });
  Clock::time_point start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (std::thread& th : threads) th.join();
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<float> all;
  for (auto& v : ms) all.insert(all.end(), v.begin(), v.end());
  Result r;
  r.perSecond = static_cast<double>(all.size()) / elapsed;
  r.p50 = Percentile(all, 0.5);
  r.p99 = Percentile(all, 0.99);
  r.failed = failed;
  return r;
}

long failures = 0;  // any request that did not succeed makes the exit status 1

void Print(const std::string& what, const Result& r) {
  failures += r.failed;
  std::printf("  %-30s %10.0f %9.2f %9.2f %7ld\n", what.c_str(), r.perSecond, r.p50, r.p99, r.failed);
  std::fflush(stdout);
}

void PrintHeading() {
  std::printf("  %-30s %10s %9s %9s %7s\n", "request", "per s", "p50 ms", "p99 ms", "failed");
}

// Copies of one build under test: its name in the table ("" when only one build runs) and their ports.
struct Target {
  std::string label;
  std::vector<int> ports;
};

bool Ok(const httplib::Result& r, int status = 200) { return r && r->status == status; }

// Whether `kind` ("top 20", "rivals (world)", ...) is among the comma-separated first words in `kinds` ("" is all).
bool Chosen(const std::string& kinds, const std::string& kind) {
  if (kinds.empty()) return true;
  std::string word = kind.substr(0, kind.find(' '));
  if (kind.find("(country)") != std::string::npos) word = "country";
  for (std::size_t at = 0; at <= kinds.size();) {
    std::size_t comma = std::min(kinds.find(',', at), kinds.size());
    if (kinds.compare(at, comma - at, word) == 0) return true;
    at = comma + 1;
  }
  return false;
}

// Every kind, then the mix, against the running copies.
void MeasureKinds(const std::vector<Target>& targets, const std::vector<Player>& roster, int clients, double seconds,
                  const std::string& kinds) {
  const long players = static_cast<long>(roster.size());
  PrintHeading();
  auto top = [](httplib::Client& c, std::mt19937& r) {
    return Ok(c.Get(r() % 2 ? "/v1/top?board=world&n=20" : "/v1/top?board=DE&n=20"));
  };
  auto rivals = [](const char* board) {
    return [board](httplib::Client& c, std::mt19937& r) {
      std::string b = board ? board : kCountries[r() % 8];
      return Ok(c.Get("/v1/rivals?board=" + b + "&score=" + std::to_string(r() % kTopScore) + "&n=5"));
    };
  };
  auto friends = [&roster](httplib::Client& c, std::mt19937& r) {
    std::string codes;
    for (int i = 0; i < 10; ++i) codes += (i ? "," : "") + roster[r() % roster.size()].code;
    return Ok(c.Get("/v1/friends?codes=" + codes));
  };
  // Each player posts at most six times a minute (the limit): slot k is player k % P, and past 6 P slots posts stop.
  std::atomic<long> nextPost{0};
  auto post = [&roster, &nextPost, &top, players](httplib::Client& c, std::mt19937& r) {
    long slot = nextPost++;
    if (slot >= 6 * players) return top(c, r);
    const Player& p = roster[static_cast<std::size_t>((slot * 7919) % players)];
    json body{{"score", static_cast<int>(r() % (kTopScore + 10000))}, {"seconds", 600}};
    return Ok(c.Post("/v1/scores", {{"Authorization", "Bearer " + p.token}}, body.dump(), "application/json"));
  };
  auto registration = [](httplib::Client& c, std::mt19937& r) {
    json body{{"name", "New runner"}, {"country", kCountries[r() % 8]}, {"character", static_cast<int>(r() % 64)}};
    return Ok(c.Post("/v1/players", body.dump(), "application/json"), 201);
  };
  // One kind on every build in turn.
  auto Each = [&](const std::string& kind, const Send& send) {
    for (const Target& t : targets)
      Print(t.label.empty() ? kind : kind + " (" + t.label + ")", Hammer(t.ports, clients, seconds, send));
  };
  if (Chosen(kinds, "top 20")) Each("top 20", top);
  if (Chosen(kinds, "rivals (world)")) Each("rivals (world)", rivals("world"));
  if (Chosen(kinds, "rivals (country)")) Each("rivals (country)", rivals(nullptr));
  if (Chosen(kinds, "friends (10)")) Each("friends (10)", friends);
  if (Chosen(kinds, "post score")) Each("post score", post);
  if (Chosen(kinds, "new player")) Each("new player", registration);
  // The mix of a playing crowd: 20% posts, 40% top, 20% rivals, 20% friends.
  auto mixed = [&](httplib::Client& c, std::mt19937& r) {
    unsigned roll = r() % 100;
    return roll < 20 ? post(c, r) : roll < 60 ? top(c, r) : roll < 80 ? rivals(nullptr)(c, r) : friends(c, r);
  };
  if (Chosen(kinds, "mixed")) Each("mixed", mixed);
}

// Every client of the load comes from one address, far past what one real address sends.
std::vector<std::string> WithLoadLimits(std::vector<std::string> store) {
  store.insert(store.end(), {"--max-registrations", "1000000", "--max-connections-per-address", "4096"});
  return store;
}

std::vector<int> Split(const std::string& list) {
  std::vector<int> out;
  for (std::size_t at = 0; at < list.size();) {
    std::size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    out.push_back(std::atoi(list.substr(at, comma - at).c_str()));
    at = comma + 1;
  }
  return out;
}

// The plain answer: a fixed small JSON body, no store, no parsing.
void ServePlain(httplib::Server& server) {
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(1000000);
  server.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"board":"world","entries":[]})", "application/json");
  });
}

bool GetPlain(httplib::Client& c, std::mt19937&) { return Ok(c.Get("/")); }

std::vector<std::string> Launcher(const std::string& program) {
  return {"sh", "-c", "shift; exec \"" + program + "\" \"$@\"", "sh"};
}

// The routes of a plain server, served on requests the service's connection layer has read.
class Routes : public httplib::Server {
 public:
  bool Serve(httplib::Stream& stream, bool last, bool& closed) { return process_request(stream, last, closed, nullptr); }
};

// `--serve-plain library|front`: the plain answer in a process of its own, on a free
// port it prints first, until SIGTERM.
int ServePlainProcess(const std::string& way) {
  if (way == "library") {
    httplib::Server plain;
    ServePlain(plain);
    int port = plain.bind_to_any_port("127.0.0.1");
    std::printf("%d\n", port);
    std::fflush(stdout);
    plain.listen_after_bind();
    return 0;
  }
  Routes routes;
  ServePlain(routes);
  scores::FrontOptions options;  // as the service runs by default, but any number of connections from loopback
  options.port = 0;
  options.maxConnectionsPerAddress = 4096;
  scores::Front front(
      options, [&routes](httplib::Stream& s, bool last, bool& closed) { return routes.Serve(s, last, closed); },
      [](const std::string&) { return std::string(); });
  std::string problem;
  if (!front.Listen(problem)) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  std::printf("%d\n", front.port());
  std::fflush(stdout);
  front.Run();
  return 0;
}

}  // namespace

namespace {
int Run(int argc, char** argv) {
  if (argc == 3 && !std::strcmp(argv[1], "--serve-plain")) return ServePlainProcess(argv[2]);
  double seconds = 2;
  int clients = 32, players = 10000;
  std::string appendfsync = "always", stores = "sqlite,redis", copiesList = "1,2", older, kinds;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--seconds")) seconds = std::clamp(std::atof(argv[i + 1]), 0.2, 120.0);
    else if (!std::strcmp(argv[i], "--clients")) clients = std::clamp(std::atoi(argv[i + 1]), 1, 512);
    else if (!std::strcmp(argv[i], "--players")) players = std::clamp(std::atoi(argv[i + 1]), 10, 10000000);
    else if (!std::strcmp(argv[i], "--redis-appendfsync")) appendfsync = argv[i + 1];
    else if (!std::strcmp(argv[i], "--stores")) stores = argv[i + 1];
    else if (!std::strcmp(argv[i], "--copies")) copiesList = argv[i + 1];
    else if (!std::strcmp(argv[i], "--older-program")) older = argv[i + 1];
    else if (!std::strcmp(argv[i], "--kinds")) kinds = argv[i + 1];
  }
  std::printf("zorvane-scores on loopback: %d players with scores, %d clients, %.1f s a kind, %u cores, Redis "
              "appendfsync %s%s%s\n",
              players, clients, seconds, std::thread::hardware_concurrency(), appendfsync.c_str(),
              older.empty() ? "" : ", beside the older build ", older.c_str());

  std::printf("\nplain HTTP answer (the ceiling)\n");
  PrintHeading();
  {
    httplib::Server plain;
    ServePlain(plain);  // before binding: the listening socket's options are the connections' own
    int port = plain.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { plain.listen_after_bind(); });
    while (!plain.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Print("GET / (library, in here)", Hammer({port}, clients, seconds, GetPlain));
    plain.stop();
    serving.join();
  }
  for (const char* way : {"library", "front"}) {
    scorestest::ChildProcess server;
    int port = 0;
    if (server.Start({"/proc/self/exe", "--serve-plain", way})) port = std::atoi(server.ReadLine(10).c_str());
    if (port <= 0) {
      std::fprintf(stderr, "bench_scores_load: the plain %s server did not start\n", way);
      return 1;
    }
    Print(std::string("GET / (") + way + ", own process)", Hammer({port}, clients, seconds, GetPlain));
    server.Stop();
  }

  std::vector<Player> roster;
  Clock::time_point t0 = Clock::now();
  std::vector<scores::ImportedPlayer> imported = MakePlayers(players, roster);
  std::string problem;
  char dir[] = "/tmp/zv-scores-bench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  auto timed = [&t0] { return std::chrono::duration<double>(Clock::now() - t0).count(); };

  if (stores.find("sqlite") != std::string::npos) {
    std::string file = std::string(dir) + "/scores.sqlite", olderFile = std::string(dir) + "/older.sqlite";
    t0 = Clock::now();
    scores::SqliteStore(file).Import(imported);
    double filled = timed();
    std::vector<Target> targets;
    scorestest::ScoresService sqlite, olderSqlite;
    if (!older.empty()) {
      // An earlier build reads a copy of the file as it was before the rank counts.
      std::filesystem::copy_file(file, olderFile);
      sqlite3* db = nullptr;
      sqlite3_open(olderFile.c_str(), &db);
      sqlite3_exec(db, "DROP TABLE rank_counts; PRAGMA user_version=1;", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      olderSqlite.set_launcher(Launcher(older));
      if (!olderSqlite.Start(WithLoadLimits({"--db", olderFile}), problem)) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
      }
      targets.push_back({"older", {olderSqlite.port()}});
    }
    if (!sqlite.Start(WithLoadLimits({"--db", file}), problem)) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      return 1;
    }
    targets.push_back({older.empty() ? "" : "newer", {sqlite.port()}});
    std::printf("\nSQLite, %d players (filled in %.1f s, service up after %.1f s)\n", players, filled, timed());
    MeasureKinds(targets, roster, clients, seconds, kinds);
  }
  if (stores.find("redis") != std::string::npos) {
    for (int copies : Split(copiesList)) {
      if (copies < 1 || copies > 16) continue;
      scorestest::RedisServer redis;
      const bool off = appendfsync == "off";
      if (!redis.Start(problem, off ? std::vector<std::string>{"--appendonly", "no"}
                                    : std::vector<std::string>{"--appendonly", "yes", "--appendfsync", appendfsync})) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
      }
      t0 = Clock::now();
      scores::RedisStore("127.0.0.1", redis.port()).Import(imported);
      double filled = timed();
      // The older build's copies first, so each kind runs on it and then on this one.
      std::vector<scorestest::ScoresService> services(static_cast<std::size_t>(copies * (older.empty() ? 1 : 2)));
      std::vector<Target> targets;
      for (std::size_t i = 0; i < services.size(); ++i) {
        const bool isOlder = !older.empty() && i < static_cast<std::size_t>(copies);
        if (isOlder) services[i].set_launcher(Launcher(older));
        if (!services[i].Start(WithLoadLimits({"--redis", redis.address(), "--redis-durability",
                                               off ? "unchecked" : appendfsync}),
                               problem)) {
          std::fprintf(stderr, "%s\n", problem.c_str());
          return 1;
        }
        if (i % static_cast<std::size_t>(copies) == 0)
          targets.push_back({older.empty() ? "" : isOlder ? "older" : "newer", {}});
        targets.back().ports.push_back(services[i].port());
      }
      std::printf("\nRedis, %d %s, %d players (filled in %.1f s)\n", copies, copies == 1 ? "copy" : "copies", players,
                  filled);
      MeasureKinds(targets, roster, clients, seconds, kinds);
    }
  }
  std::filesystem::remove_all(dir);
  if (failures) std::printf("\n%ld requests failed\n", failures);
  return failures ? 1 : 0;
}
}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const scores::StoreError& e) {
    std::fprintf(stderr, "bench_scores_load: filling the store failed: %s\n", e.what());
    return 1;
  }
}
