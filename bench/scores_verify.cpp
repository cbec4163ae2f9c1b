// Verified posts a second: zorvane-scores on loopback (SQLite, or a Redis it
// starts) with the game as its verifier, N verifier workers, and P players who
// each post one run that beats their best, so every post is replayed. Measures
// from the first post to the last verdict, and times `zorvane --verify` alone on
// one core for the records used.
//   bench_scores_verify [--posts P] [--workers 1,2,4,8] [--stores sqlite,redis]
#include <algorithm>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base64.h"
#include "run_record_reader.h"
#include "service_harness.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Keeps the bytes as the game wrote them beside the values read from them: a post sends the bytes
// in base64, and its claimed score and seconds come from the parsed run so that the two agree.
struct Record {
  std::string file;
  scores::RecordedRun run;
};

// "1,2,4" gives {1, 2, 4}. An empty list gives an empty vector, and then no round runs for any
// store.
std::vector<int> Split(const std::string& list) {
  std::vector<int> out;
  std::stringstream s(list);
  for (std::string item; std::getline(s, item, ',');) out.push_back(std::atoi(item.c_str()));
  return out;
}

// The children's CPU seconds so far (user and system), for the cost of one replay.
double ChildCpu() {
  // RUSAGE_CHILDREN counts only children that have ended and been waited for. std::system waits,
  // so the difference of two readings around a loop of such calls holds their whole cost, the
  // shell's included.
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  int posts = 64;
  std::vector<int> workers = {1, 2, 4, 8};
  std::vector<std::string> stores = {"sqlite", "redis"};
  // Flags come in pairs with their values. A last flag without a value is ignored, and an unknown
  // flag is skipped together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i], value = argv[i + 1];
    // atoi gives 0 for text that is not a number, which the lower bound turns into one post.
    if (flag == "--posts") posts = std::max(1, std::atoi(value.c_str()));
    else if (flag == "--workers") workers = Split(value);
    else if (flag == "--stores") {
      stores.clear();
      std::stringstream s(value);
      for (std::string item; std::getline(s, item, ',');) stores.push_back(item);
    }
  }
  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char dir[] = "/tmp/zv-scores-verify-bench-XXXXXX";
  if (!mkdtemp(dir)) return 1;

  // Autopilot runs of the game, recorded by the game: one for each post, as the
  // service takes each run from one account only.
  std::vector<Record> records;
  // At least four seeds are played, so that the single-replay timing below has up to four records
  // even with --posts 1.
  for (int seed = 1; seed <= std::max(posts, 4); ++seed) {
    const std::string path = std::string(dir) + "/run" + std::to_string(seed) + ".zvrr";
    const std::string command = std::string(ZV_GAME_PROGRAM) + " --headless --seconds 300 --seed " + std::to_string(seed) +
                                " --data-dir " + dir + "/data" + std::to_string(seed) + " --fresh --record " + path +
                                " > /dev/null 2>&1";
    // A failed game or an unreadable record is left out, so there can be fewer records than posts.
    // The posting loop indexes them modulo their number.
    if (std::system(command.c_str()) != 0) continue;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Record r{bytes.str(), {}};
    std::string error;
    if (scores::ReadRunRecord(r.file, r.run, error)) records.push_back(std::move(r));
  }
  if (records.empty()) {
    std::fprintf(stderr, "the game recorded no runs\n");
    return 1;
  }
  // One replay alone, on one core: `zorvane --verify` from start to exit, for the first few.
  for (std::size_t k = 0; k < std::min<std::size_t>(records.size(), 4); ++k) {
    const Record& r = records[k];
    const std::string path = std::string(dir) + "/one.zvrr";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the first replay opens it. Each record overwrites the one before.
    std::ofstream(path, std::ios::binary) << r.file;
    const int rounds = 5;
    const double cpuBefore = ChildCpu();
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i)
      if (std::system(("taskset -c 1 " + std::string(ZV_GAME_PROGRAM) + " --verify " + path + " > /dev/null 2>&1").c_str()) != 0)
        std::fprintf(stderr, "a record did not verify\n");
    // The mean of the rounds: 2.5 s for five replays prints as 0.500 s. The CPU figure is divided
    // in the same way.
    const double wall = std::chrono::duration<double>(Clock::now() - start).count() / rounds;
    std::printf("zorvane --verify, one core: %.0f s of play (%zu bytes): %.3f s wall, %.3f s CPU\n", r.run.seconds,
                r.file.size(), wall, (ChildCpu() - cpuBefore) / rounds);
  }

  std::printf("%d posts, each beating its player's best (so each replayed), %u cores\n", posts,
              std::thread::hardware_concurrency());
  for (const std::string& store : stores) {
    for (int n : workers) {
      // Declared before the service, so it is destroyed after the service that talks to it, on the
      // continue paths too.
      scorestest::RedisServer redis;
      std::string problem;
      std::vector<std::string> args;
      const std::string db = std::string(dir) + "/scores-" + std::to_string(n) + ".sqlite";
      if (store == "redis") {
        if (!redis.Start(problem)) {
          std::fprintf(stderr, "%s\n", problem.c_str());
          continue;
        }
        args = {"--redis", redis.address()};
      } else {
        // The name holds only the worker count, so with --workers 2,2 the second round would
        // otherwise open the first round's players and scores.
        fs::remove(db);
        args = {"--db", db};
      }
      // All players register from the loopback address and post in one burst, so the registration
      // and queue limits are raised far above the default number of posts; otherwise refusals
      // would be measured instead of replays.
      args.insert(args.end(), {"--content", ZV_GAME_CONTENT, "--verifier", ZV_GAME_PROGRAM, "--verify-workers",
                               std::to_string(n), "--max-registrations", "1000000", "--verify-queue", "100000"});
      scorestest::ScoresService service;
      if (!service.Start(args, problem)) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        continue;
      }
      httplib::Client client = service.Client();
      std::vector<std::pair<std::string, std::string>> runs;  // token, run
      for (int i = 0; i < posts; ++i) {
        // Each run gets a new player, who has no verified best yet, so the service cannot answer
        // from a known best and has to queue the replay. Registering is done before the clock
        // starts.
        auto reg = client.Post("/v1/players", json{{"name", "P" + std::to_string(i)}, {"country", "DE"}, {"character", 1}}.dump(),
                               "application/json");
        // A player who could not register is dropped, so the total printed at the end is
        // runs.size() and can be below posts.
        if (!reg || reg->status != 201) continue;
        runs.emplace_back(json::parse(reg->body)["token"], "");
      }
      const auto start = Clock::now();
      for (std::size_t i = 0; i < runs.size(); ++i) {
        const Record& r = records[i % records.size()];
        // The score is rounded with llround, as the service does before it compares the claim with
        // the record; another rounding could be refused.
        json body{{"score", std::llround(r.run.score)}, {"seconds", r.run.seconds}, {"record", scores::EncodeBase64(r.file)}};
        auto p = client.Post("/v1/scores", {{"Authorization", "Bearer " + runs[i].first}}, body.dump(), "application/json");
        // Only a 202 means that the run was queued. After any other answer the run id stays empty
        // and the loop below passes over it.
        if (p && p->status == 202) runs[i].second = json::parse(p->body)["run"];
      }
      const double posted = std::chrono::duration<double>(Clock::now() - start).count();
      int verified = 0;
      // Runs are awaited one after another while the workers go on with the later ones, so the end
      // of this loop is close to the last verdict. Each run gets up to 6000 polls with 5 ms
      // pauses, at least 30 s, and is then left uncounted.
      for (auto& [token, run] : runs) {
        if (run.empty()) continue;
        for (int wait = 0; wait < 6000; ++wait) {
          auto s = client.Get("/v1/runs/" + run, {{"Authorization", "Bearer " + token}});
          if (s && s->status == 200 && json::parse(s->body)["state"] != "pending") {
            // Adds 1 for a verified run and 0 for a refused one. Either verdict ends the wait.
            verified += json::parse(s->body)["state"] == "verified";
            break;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      }
      // Taken from the same start as the posting time, since workers replay while posts still
      // arrive: 64 runs verified in 8 s make 8.0 a second.
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      service.Stop();
      std::printf("%-6s %2d workers: %d of %zu verified in %.2f s (posting took %.2f s): %.1f verified posts/s\n",
                  store.c_str(), n, verified, runs.size(), seconds, posted, verified / seconds);
    }
  }
  fs::remove_all(dir);
  return 0;
}
