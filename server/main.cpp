// zorvane-scores: the game's score service. Registers players, takes run scores
// and serves world, country, rival and friend boards over HTTP JSON, stored in
// one SQLite file (--db) or in Redis (--redis) for many copies behind one store.
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "api.h"
#include "content_identity.h"
#include "front.h"
#include "redis_run_queue.h"
#include "redis_store.h"
#include "sqlite_run_queue.h"
#include "sqlite_store.h"
#include "verify_workers.h"

namespace {

// Command-line flags become settings, and the settings become either an HTTP service or, with
// --verify-worker, a process that only replays runs. main checks every flag and combination before
// it opens a store, since opening one can touch a file or a server. Store and queue come next,
// then the signal mask, and only then the threads started here. The service path mounts its routes
// on the store, puts a Front before them, listens, starts the replay workers and runs until a
// signal calls Stop. Bad usage exits with 2, a failed start with 1 and an orderly stop with 0.
constexpr const char* kUsage =
    "usage: zorvane-scores (--db FILE | --redis HOST:PORT | --redis-sentinel HOST:PORT[,...] --redis-master NAME)\n"
    "                      [--port N] [--host ADDRESS] [--reuse-port] [--redis-replicas N]\n"
    "                      [--max-rate R] [--threads N] [--allow-origin ORIGIN]... [--max-registrations N]\n"
    "                      [--max-connections-per-address N] [--request-seconds S]\n"
    "                      [--redis-durability always|everysec|unchecked]\n"
    "                      (--content DIR --verifier PROGRAM [--verify-workers N] [--verify-seconds S]\n"
    "                       [--verify-queue N] [--verify-claim-seconds S] [--keep-refused-days D] | --unverified)\n"
    "       zorvane-scores --verify-worker --redis HOST:PORT --content DIR --verifier PROGRAM [--verify-workers N] ...\n"
    "  --db FILE          keep players and boards in this SQLite file (created when missing, readable by its owner only)\n"
    "  --redis HOST:PORT  keep them in Redis instead, shared by every copy of the service\n"
    "  --redis-sentinel HOST:PORT[,...]  find the Redis primary through these Sentinels (and follow a failover)\n"
    "  --redis-master NAME    the name the Sentinels monitor the primary under\n"
    "  --redis-replicas N     acknowledge a write only once N replicas have it (default 1 with Sentinel, else 0)\n"
    "  --port N           port to listen on (default 8787; 0 picks a free one); one in use stops the start\n"
    "  --host ADDRESS     address to listen on (default 127.0.0.1)\n"
    "  --reuse-port       share the port with other copies started with it too (the kernel splits connections)\n"
    "  --max-rate R       fastest score rate of the game in points per second (default 145)\n"
    "  --threads N        requests served at once (default 64)\n"
    "  --allow-origin O   let the game's browser page from origin O (https://HOST[:PORT], or * for any)\n"
    "                     call the service; may be given more than once (default: none)\n"
    "  --max-registrations N  new players one address may register in an hour (default 30)\n"
    "  --max-connections-per-address N  open connections one address may hold (default 32)\n"
    "  --request-seconds S    time a client has to send a whole request (default 10)\n"
    "  --redis-durability D   the least Redis persistence accepted at start: always (default: appendonly yes,\n"
    "                     appendfsync always), everysec (may lose a second or two on a power failure) or unchecked\n"
    "  --content DIR      the game content runs are played on (the game's content/ folder, its config.json too)\n"
    "  --verifier PROGRAM the game program whose --verify mode replays each run before it is ranked\n"
    "  --verify-workers N replays at once (default 2)\n"
    "  --verify-seconds S the longest one replay may take; past it the verifier is killed (default 30)\n"
    "  --verify-queue N   runs that may wait for a replay; past it posts are answered 503 (default 10000)\n"
    "  --keep-refused-days D  how long a refused run and its record are kept for inspection (default 7)\n"
    "  --verify-claim-seconds S  with Redis: a run taken by a worker that has said nothing for this long is\n"
    "                     taken over by another (default: --verify-seconds + 30)\n"
    "  --verify-worker    with Redis: serve no requests, only replay runs from the shared queue (any number of\n"
    "                     these on any number of machines)\n"
    "  --unverified       rank every post as claimed, within the rate rule (tests, private boards)\n"
    "On start it prints \"zorvane-scores: listening on http://ADDRESS:PORT\"; SIGINT or SIGTERM stops it.\n";

// Returns the exit status as well as printing, so a caller in main can write `return Usage(...)`
// and stop parsing at the first problem.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "zorvane-scores: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// Declared ahead of its definition because ParseAddresses calls it for the port.
bool ParseWhole(const std::string& text, int low, int high, int& out);

// HOST:PORT, or a comma-separated list of them.
bool ParseAddresses(const std::string& text, std::vector<scores::RedisAddress>& out) {
  // The bound is <= so that an empty last piece is still looked at: "a:1," sets `at` to 4, the
  // text's size, and the empty piece then fails for want of a colon. "a:1,b:2" is cut at 3 and
  // then at 7, and `at` becomes 8, which ends the loop. Empty text fails the same way on its first
  // pass.
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t comma = std::min(text.find(',', at), text.size());
    std::string one = text.substr(at, comma - at);
    // The last colon splits host from port, so a host may hold colons itself: "::1:6379" gives
    // "::1" and 6379. A colon at position 0 means there is no host, and that is refused.
    std::size_t colon = one.rfind(':');
    scores::RedisAddress a;
    if (colon == std::string::npos || colon == 0 || !ParseWhole(one.substr(colon + 1), 1, 65535, a.port)) return false;
    a.host = one.substr(0, colon);
    // Addresses are appended as they parse, so after a false return `out` may already hold the
    // earlier ones; the callers here give up in that case.
    out.push_back(a);
    at = comma + 1;
  }
  return !out.empty();
}

// A whole number in plain digits within [low, high].
bool ParseWhole(const std::string& text, int low, int high, int& out) {
  int value = 0;
  // from_chars skips no spaces and takes no plus sign, and it reports a number too large for int
  // through `ec`. It stops at the first character that does not fit, so "80x" parses as 80 with
  // `end` short of the text's end, which the next check refuses.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return false;
  // Written only on success, so a refused value leaves the caller's default as it was.
  out = value;
  return true;
}

// The routes, served on requests the front has already read whole.
class Routes : public httplib::Server {
 public:
  // process_request is a protected member of httplib::Server, which is why this class derives from
  // it. The Front owns the sockets, so the library's own listen loop is not used; `last` becomes
  // the library's close-connection argument, and the null callback means no extra setup for a
  // request.
  bool Serve(httplib::Stream& stream, bool last, bool& closed) { return process_request(stream, last, closed, nullptr); }
};

}  // namespace

int main(int argc, char** argv) {
  std::string db, redis, sentinels, master;
  // -1 stands for "not given", since 0 is a value the flag accepts; the default is chosen later,
  // once it is known whether Sentinels are used.
  int replicas = -1;
  scores::FrontOptions front;
  scores::Limits limits;
  scores::RedisDurability durability = scores::RedisDurability::always;
  std::vector<std::string> origins;
  scores::VerifierSetup verifier;
  int verifyWorkers = 2;
  scores::RunChecking runs;
  scores::RunKeeping keeping;
  bool unverified = false, workerOnly = false;
  // Negative stands for "not given"; the flag itself takes nothing below 0.1.
  double claimSeconds = -1;
  // Flags without a value are handled first and `continue`; whatever gets past them takes the next
  // argument as its value. A repeated flag overwrites the earlier value, except --allow-origin,
  // which adds to a list.
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (flag == "--reuse-port") {
      front.reusePort = true;
      continue;
    }
    if (flag == "--unverified") {
      unverified = true;
      continue;
    }
    if (flag == "--verify-worker") {
      workerOnly = true;
      continue;
    }
    // Checked before a value is looked for, so a mistyped last flag is reported as unknown and not
    // as lacking a value. A new flag with a value needs its name here and a branch below: with the
    // name alone, it would be accepted and have no effect.
    static const std::set<std::string> kFlags = {
        "--db",      "--redis",           "--host",                         "--port",
        "--max-rate", "--threads",        "--allow-origin",                 "--max-registrations",
        "--request-seconds", "--redis-durability", "--max-connections-per-address",
        "--redis-sentinel", "--redis-master", "--redis-replicas", "--content", "--verifier", "--verify-workers",
        "--verify-seconds", "--verify-queue", "--keep-refused-days", "--verify-claim-seconds"};
    if (!kFlags.count(flag)) return Usage("unknown flag " + flag);
    if (i + 1 >= argc) return Usage(flag + " needs a value");
    // Advances the loop's own index, so the value is not read as a flag on the next pass, even
    // when it begins with dashes.
    std::string value = argv[++i];
    if (flag == "--db") {
      db = value;
    } else if (flag == "--redis") {
      redis = value;
    } else if (flag == "--redis-sentinel") {
      sentinels = value;
    } else if (flag == "--redis-master") {
      master = value;
    } else if (flag == "--redis-replicas") {
      if (!ParseWhole(value, 0, 100, replicas)) return Usage("--redis-replicas must be a whole number from 0 to 100");
    } else if (flag == "--host") {
      front.host = value;
    } else if (flag == "--port") {
      if (!ParseWhole(value, 0, 65535, front.port)) return Usage("--port must be a whole number from 0 to 65535");
    } else if (flag == "--max-rate") {
      char* end = nullptr;
      double rate = std::strtod(value.c_str(), &end);
      // strtod accepts "inf" and "nan". NaN makes both range comparisons false, so only isfinite
      // keeps it out; the test on `end` refuses trailing text such as "145x".
      if (value.empty() || *end != '\0' || !std::isfinite(rate) || rate <= 0 || rate > 1e9)
        return Usage("--max-rate must be a number above 0");
      limits.maxRate = rate;
    } else if (flag == "--allow-origin") {
      if (!scores::IsOriginSetting(value))
        return Usage("--allow-origin must be * or http(s)://HOST[:PORT] with no path, not '" + value + "'");
      origins.push_back(value);
    } else if (flag == "--threads") {
      if (!ParseWhole(value, 1, 4096, front.workers)) return Usage("--threads must be a whole number from 1 to 4096");
    } else if (flag == "--max-registrations") {
      if (!ParseWhole(value, 1, 1000000, limits.registrationsPerWindow))
        return Usage("--max-registrations must be a whole number from 1 to 1000000");
    } else if (flag == "--max-connections-per-address") {
      if (!ParseWhole(value, 1, 100000, front.maxConnectionsPerAddress))
        return Usage("--max-connections-per-address must be a whole number from 1 to 100000");
    } else if (flag == "--request-seconds") {
      char* end = nullptr;
      double seconds = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0.1 || seconds > 3600)
        return Usage("--request-seconds must be a number from 0.1 to 3600");
      front.requestSeconds = seconds;
    } else if (flag == "--content") {
      verifier.contentDir = value;
    } else if (flag == "--verifier") {
      verifier.program = value;
    } else if (flag == "--verify-workers") {
      // 0 is allowed: a service process hands it on unchanged, while a --verify-worker process
      // raises it to 1.
      if (!ParseWhole(value, 0, 1024, verifyWorkers)) return Usage("--verify-workers must be a whole number from 0 to 1024");
    } else if (flag == "--verify-queue") {
      if (!ParseWhole(value, 1, 100000000, runs.queueLimit))
        return Usage("--verify-queue must be a whole number from 1 to 100000000");
    } else if (flag == "--keep-refused-days") {
      int days = 0;
      if (!ParseWhole(value, 0, 3650, days)) return Usage("--keep-refused-days must be a whole number from 0 to 3650");
      // The bound of 3650 days keeps this product within int: 3650 * 24 * 3600 is 315360000. With
      // 0 days the result is 0 seconds.
      keeping.refusedSeconds = days * 24 * 3600;
    } else if (flag == "--verify-claim-seconds") {
      char* end = nullptr;
      claimSeconds = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || !std::isfinite(claimSeconds) || claimSeconds < 0.1 || claimSeconds > 86400)
        return Usage("--verify-claim-seconds must be a number from 0.1 to 86400");
    } else if (flag == "--verify-seconds") {
      char* end = nullptr;
      double seconds = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0.1 || seconds > 3600)
        return Usage("--verify-seconds must be a number from 0.1 to 3600");
      verifier.seconds = seconds;
    } else if (flag == "--redis-durability") {
      if (value == "always") durability = scores::RedisDurability::always;
      else if (value == "everysec") durability = scores::RedisDurability::everysec;
      else if (value == "unchecked") durability = scores::RedisDurability::unchecked;
      else return Usage("--redis-durability must be always, everysec or unchecked");
    }
  }
  // Each test is a bool that adds as 0 or 1, so the sum is the number of stores named; none (0)
  // and two (2) are both refused.
  if (!db.empty() + !redis.empty() + !sentinels.empty() != 1)
    return Usage("give exactly one of --db FILE, --redis HOST:PORT and --redis-sentinel HOST:PORT[,...]");
  // Unequal means that one was given without the other.
  if (sentinels.empty() != master.empty()) return Usage("--redis-sentinel and --redis-master go together");
  // Refusing --unverified here also guarantees that a worker process has a queue, which it
  // dereferences further down without a check.
  if (workerOnly && (unverified || (redis.empty() && sentinels.empty())))
    return Usage("--verify-worker replays runs from a Redis queue: it needs --redis (or --redis-sentinel), --content and --verifier");
  if (unverified && (!verifier.program.empty() || !verifier.contentDir.empty()))
    return Usage("--unverified ranks posts as claimed: it goes with neither --content nor --verifier");
  if (!unverified && (verifier.program.empty() || verifier.contentDir.empty()))
    return Usage("runs are replayed before they are ranked: give --content DIR and --verifier PROGRAM (or --unverified)");
  // The front's framing gets the same body bounds as the API. This has to come before the Front is
  // built, because it is handed the options by value.
  front.limits.maxBody = limits.maxBodyBytes;
  front.limits.maxPostBody = limits.maxPostBodyBytes;  // the record rides along even when it is not replayed
  if (!unverified) {
    try {
      // Identifies the content once, at start, and hands the result to the API through `runs`. A
      // folder that cannot be identified throws, and the process ends before any store is opened.
      runs.content = scores::ContentFolderIdentity(verifier.contentDir);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zorvane-scores: %s\n", e.what());
      return 1;
    }
    if (access(verifier.program.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "zorvane-scores: the verifier %s is not a program this service can run\n",
                   verifier.program.c_str());
      return 1;
    }
  }

  // A file-size limit set by the operator makes writes fail (the store answers 503), not the service die.
  signal(SIGXFSZ, SIG_IGN);

  // Declared before the routes, the server and the workers, which refer to them; locals are
  // destroyed in reverse order, so these two outlive all their users.
  std::unique_ptr<scores::ScoreStore> store;
  std::unique_ptr<scores::RunQueue> queue;
  try {
    if (!db.empty()) {
      store = std::make_unique<scores::SqliteStore>(db);
      // Left null with --unverified; later code takes a null queue to mean that nothing is
      // replayed.
      if (!unverified) queue = std::make_unique<scores::SqliteRunQueue>(db, keeping);
    } else {
      scores::RedisPlace place;
      std::vector<scores::RedisAddress> primary;
      if (!redis.empty() && !ParseAddresses(redis, primary)) return Usage("--redis must be HOST:PORT");
      if (!sentinels.empty() && !ParseAddresses(sentinels, place.sentinels))
        return Usage("--redis-sentinel must be HOST:PORT[,HOST:PORT...]");
      if (!primary.empty()) place.primary = primary.front();
      place.master = master;
      // An explicit value wins, 0 included. Otherwise the default is 0 for a plain --redis address
      // and 1 with Sentinels, as the usage text promises.
      place.replicas = replicas >= 0 ? replicas : sentinels.empty() ? 0 : 1;
      // Held by its own type until RequireDurability has been called, then moved into the general
      // store pointer.
      auto redisStore = std::make_unique<scores::RedisStore>(place);
      redisStore->RequireDurability(durability);
      store = std::move(redisStore);
      // Without --verify-claim-seconds the claim time is the replay limit plus 30 seconds, so a
      // replay allowed 45 seconds gets 75. That leaves a worker room to use its whole limit before
      // another takes the run over.
      if (!unverified)
        queue = std::make_unique<scores::RedisRunQueue>(place,
                                                        claimSeconds > 0 ? claimSeconds : verifier.seconds + 30, keeping);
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
  // Threads created from here on inherit this mask, so it must be set before they start. A signal
  // delivered to a thread that had it unblocked would take its default action and end the process
  // at once, without the orderly stop. One that arrives early stays pending until sigwait takes
  // it.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  if (workerOnly) {
    char host[256] = "";
    // The buffer is zeroed and its last byte is withheld from the call, so the name stays
    // terminated even if it is cut short. Host name and process id together tell apart workers
    // that share one queue from several machines.
    gethostname(host, sizeof host - 1);
    scores::VerifyWorkers workers(*store, *queue, verifier, std::string(host) + "-" + std::to_string(getpid()));
    std::string problem;
    if (!workers.Start(std::max(verifyWorkers, 1), problem)) {
      std::fprintf(stderr, "zorvane-scores: %s\n", problem.c_str());
      return 1;
    }
    std::printf("zorvane-scores: replaying runs from redis %s with %d workers\n",
                redis.empty() ? ("master " + master).c_str() : redis.c_str(), std::max(verifyWorkers, 1));
    std::fflush(stdout);
    // Nothing is served in this mode, so the main thread itself waits for the signal. Returning
    // then destroys the workers first, and the queue and store after them.
    int signal = 0;
    sigwait(&stopSignals, &signal);
    return 0;
  }

  Routes routes;
  // The Keep-Alive header tells clients the front's own idle time and request count.
  routes.set_keep_alive_max_count(static_cast<std::size_t>(front.maxRequestsPerConnection));
  routes.set_keep_alive_timeout(static_cast<time_t>(front.idleSeconds));
  // A borrowed pointer, null with --unverified; `queue` keeps ownership. It must be set before
  // MountApi is given `runs`.
  runs.queue = queue.get();
  scores::MountApi(routes, *store, limits, runs);
  auto allowOrigin = scores::AllowOrigins(routes, std::move(origins));
  // The handler holds `routes` by reference, so `routes` is declared first and destroyed after the
  // server.
  scores::Front server(
      front, [&routes](httplib::Stream& s, bool last, bool& closed) { return routes.Serve(s, last, closed); },
      allowOrigin);
  std::string problem;
  // Listening comes before the replay workers start, so a port already in use ends the process
  // before it takes any run from the queue.
  if (!server.Listen(problem)) {
    std::fprintf(stderr, "zorvane-scores: %s\n", problem.c_str());
    return 1;
  }
  std::unique_ptr<scores::VerifyWorkers> workers;
  if (queue) {
    workers = std::make_unique<scores::VerifyWorkers>(*store, *queue, verifier, "service");
    if (!workers->Start(verifyWorkers, problem)) {
      std::fprintf(stderr, "zorvane-scores: %s\n", problem.c_str());
      return 1;
    }
  }
  // Started only after Listen has succeeded, because Stop writes to the event descriptor that
  // Listen creates. A signal taken before Run begins is not lost: the stopping flag is already
  // set, so Run skips its loop and goes straight to shutting down.
  std::thread([&server, stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
  }).detach();
  // Prints the port actually bound, which with --port 0 is the one the kernel picked. The
  // temporary strings behind c_str() live until the whole call has finished.
  std::printf("zorvane-scores: listening on http://%s:%d (%s)\n", front.host.c_str(), server.port(),
              !db.empty() ? ("sqlite " + db).c_str()
              : !redis.empty() ? ("redis " + redis).c_str()
                               : ("redis master " + master + " of sentinels " + sentinels).c_str());
  // stdout is normally fully buffered when it is a pipe or a file, so without this a program
  // waiting for the line might not see it while the service runs. The socket is listening by now,
  // so a client that connects at once waits in the backlog until Run accepts it.
  std::fflush(stdout);
  // Blocks the main thread, which becomes the accept thread, until Stop is called; by its return
  // the requests already queued have been served and the front's workers joined.
  server.Run();
  return 0;
}
