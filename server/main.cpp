// zorvane-scores: the game's score service. Registers players, takes run scores
// and serves world, country, rival and friend boards over HTTP JSON, stored in
// one SQLite file (--db) or in Redis (--redis) for many copies behind one store.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include "api.h"
#include "redis_store.h"
#include "sqlite_store.h"

namespace {

constexpr const char* kUsage =
    "usage: zorvane-scores (--db FILE | --redis HOST:PORT) [--port N] [--host ADDRESS] [--max-rate R] [--threads N]\n"
    "                      [--allow-origin ORIGIN]...\n"
    "  --db FILE          keep players and boards in this SQLite file (created when missing)\n"
    "  --redis HOST:PORT  keep them in Redis instead, shared by every copy of the service\n"
    "  --port N           port to listen on (default 8787; 0 picks a free one)\n"
    "  --host ADDRESS     address to listen on (default 127.0.0.1)\n"
    "  --max-rate R       fastest score rate of the game in points per second (default 145)\n"
    "  --threads N        connections served at once (default 64; each keep-alive client holds one)\n"
    "  --allow-origin O   let the game's browser page from origin O (https://HOST[:PORT], or * for any)\n"
    "                     call the service; may be given more than once (default: none)\n"
    "On start it prints \"zorvane-scores: listening on http://ADDRESS:PORT\"; SIGINT or SIGTERM stops it.\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "zorvane-scores: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// A whole number in plain digits within [low, high].
bool ParseWhole(const std::string& text, int low, int high, int& out) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return false;
  out = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string db, redis, host = "127.0.0.1";
  int port = 8787;
  int threads = 64;
  scores::Limits limits;
  std::vector<std::string> origins;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    static const std::set<std::string> kFlags = {"--db",      "--redis",   "--host",        "--port",
                                                  "--max-rate", "--threads", "--allow-origin"};
    if (!kFlags.count(flag)) return Usage("unknown flag " + flag);
    if (i + 1 >= argc) return Usage(flag + " needs a value");
    std::string value = argv[++i];
    if (flag == "--db") {
      db = value;
    } else if (flag == "--redis") {
      redis = value;
    } else if (flag == "--host") {
      host = value;
    } else if (flag == "--port") {
      if (!ParseWhole(value, 0, 65535, port)) return Usage("--port must be a whole number from 0 to 65535");
    } else if (flag == "--max-rate") {
      char* end = nullptr;
      double rate = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || !std::isfinite(rate) || rate <= 0 || rate > 1e9)
        return Usage("--max-rate must be a number above 0");
      limits.maxRate = rate;
    } else if (flag == "--allow-origin") {
      if (!scores::IsOriginSetting(value))
        return Usage("--allow-origin must be * or http(s)://HOST[:PORT] with no path, not '" + value + "'");
      origins.push_back(value);
    } else if (flag == "--threads") {
      if (!ParseWhole(value, 1, 4096, threads)) return Usage("--threads must be a whole number from 1 to 4096");
    }
  }
  if (db.empty() == redis.empty()) return Usage("give exactly one of --db FILE and --redis HOST:PORT");

  std::unique_ptr<scores::ScoreStore> store;
  try {
    if (!db.empty()) {
      store = std::make_unique<scores::SqliteStore>(db);
    } else {
      std::size_t colon = redis.rfind(':');
      int redisPort = 0;
      if (colon == std::string::npos || colon == 0 || !ParseWhole(redis.substr(colon + 1), 1, 65535, redisPort))
        return Usage("--redis must be HOST:PORT");
      store = std::make_unique<scores::RedisStore>(redis.substr(0, colon), redisPort);
    }
  } catch (const scores::StoreError& e) {
    std::fprintf(stderr, "zorvane-scores: %s\n", e.what());
    return 1;
  }

  // The server's threads start with SIGINT and SIGTERM blocked; one thread waits for them and stops it.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  httplib::Server server;
  // Small JSON answers: send each at once instead of waiting for the peer's delayed ACK.
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(1000);
  server.set_keep_alive_timeout(2);
  server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  // The library listens with a queue of 5 waiting connections, and a burst of new
  // clients past that is reset; the socket is kept here to listen again with a longer queue.
  int listening = -1;
  server.set_socket_options([&listening](int sock) {
    httplib::default_socket_options(sock);
    listening = sock;
  });
  scores::MountApi(server, *store, limits);
  scores::AllowOrigins(server, std::move(origins));
  int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  if (bound < 0) {
    std::fprintf(stderr, "zorvane-scores: cannot listen on %s:%d: %s\n", host.c_str(), port, std::strerror(errno));
    return 1;
  }
  if (listening >= 0) listen(listening, SOMAXCONN);
  std::thread([&server, stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    // A signal that comes between the "listening" line and the accept loop would
    // find nothing to stop yet, and the service would never end.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.stop();
  }).detach();
  std::printf("zorvane-scores: listening on http://%s:%d (%s)\n", host.c_str(), bound,
              db.empty() ? ("redis " + redis).c_str() : ("sqlite " + db).c_str());
  std::fflush(stdout);
  server.listen_after_bind();
  return 0;
}
