// Process handling for the service tests: posix_spawn, a pipe for the child's
// first lines, and a readiness check (the service's "listening" line, Redis's PING).
#include "service_harness.h"

#include <fcntl.h>
#include <hiredis.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <chrono>
#include <thread>

// Starts child programs, finds out when they are ready and collects how they ended. ChildProcess
// owns the process id and the read end of a pipe on the child's standard output, and RedisServer
// and ScoresService each drive one. A successful Start comes first, because it sets the port that
// clients then use. A pid_ of -1 means there is no child left to signal or wait for.
extern char** environ;

namespace scorestest {

// Binding to port 0 makes the kernel pick a port, which getsockname reads back. The port is free
// only at that moment, and another process may take it after the close. Returns 0 on failure.
int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t size = sizeof addr;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
    port = ntohs(addr.sin_port);
  close(fd);
  return port;
}

bool ChildProcess::Start(const std::vector<std::string>& argv) {
  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of spawned programs. The copy made onto descriptor 1
  // does not inherit the flag, so the child keeps its standard output.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  std::vector<char*> args;
  // The pointers borrow from argv, which outlives the spawn call; the list must end with a null
  // pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int rc = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end, read would never report end of file after the child
  // exits.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    pid_ = -1;
    return false;
  }
  out_ = pipeFds[0];
  return true;
}

// Bytes after the newline stay in buffered_ for the next call: "a\nb" yields "a" and keeps "b". An
// empty result can mean a blank line, a timeout or end of output. The wait applies to each poll,
// not to the whole call.
std::string ChildProcess::ReadLine(int waitSeconds) {
  for (;;) {
    std::size_t newline = buffered_.find('\n');
    if (newline != std::string::npos) {
      std::string line = buffered_.substr(0, newline);
      buffered_.erase(0, newline + 1);
      return line;
    }
    pollfd p{out_, POLLIN, 0};
    if (out_ < 0 || poll(&p, 1, waitSeconds * 1000) <= 0) return {};
    char chunk[512];
    ssize_t got = read(out_, chunk, sizeof chunk);
    if (got <= 0) return {};
    buffered_.append(chunk, static_cast<std::size_t>(got));
  }
}

bool ChildProcess::Exited() {
  int status = 0;
  // waitpid gives 0 while the child runs, so the result is false; with no child at all it is true.
  // A child found dead is reaped here and its status dropped.
  if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return pid_ <= 0;
  pid_ = -1;
  return true;
}

// Returns the exit code, or 128 plus the signal number for a child ended by a signal, or -1 when
// there is no child.
int ChildProcess::Stop(int signal) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  int status = 0;
  // A child that does not end within 20 s is killed, so a fault shows as a failure, not a hung test.
  bool ended = false;
  for (int i = 0; i < 2000 && !ended; ++i) {
    ended = waitpid(pid_, &status, WNOHANG) == pid_;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!ended) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  // Once reaped, the id may be reused by the system, so a second Stop must not signal it.
  pid_ = -1;
  if (out_ >= 0) close(out_);
  out_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Tries up to five ports, with up to 500 probes about 10 ms apart on each.
bool RedisServer::Start(std::string& problem) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = FreePort();
    // Logging goes to /dev/null because nobody reads this child's output pipe.
    if (!process_.Start({"redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1", "--save", "",
                         "--appendonly", "no", "--logfile", "/dev/null"})) {
      problem = "redis-server is not installed (scripts/install-deps.sh installs it)";
      return false;
    }
    // Ready when it answers PING; gone when the port was taken meanwhile (then try another).
    for (int i = 0; i < 500; ++i) {
      redisContext* c = redisConnect("127.0.0.1", port_);
      bool ready = false;
      if (c && !c->err) {
        auto* r = static_cast<redisReply*>(redisCommand(c, "PING"));
        // An error reply does not count as ready, so the probe runs again.
        ready = r && r->type == REDIS_REPLY_STATUS && std::strcmp(r->str, "PONG") == 0;
        if (r) freeReplyObject(r);
      }
      redisFree(c);
      if (ready) return true;
      if (process_.Exited()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    process_.Stop(9);
  }
  problem = "redis-server did not start on a loopback port";
  return false;
}

bool ScoresService::Start(const std::vector<std::string>& store, std::string& problem) {
  std::vector<std::string> argv{ZV_SCORES_PROGRAM, "--port", "0"};
  argv.insert(argv.end(), store.begin(), store.end());
  if (!process_.Start(argv)) {
    problem = "cannot run " ZV_SCORES_PROGRAM;
    return false;
  }
  std::string line = process_.ReadLine(30);
  static constexpr char kPrefix[] = "zorvane-scores: listening on http://127.0.0.1:";
  // Searching backwards from position 0 tests for a prefix. The empty line from a timeout fails it
  // too.
  if (line.rfind(kPrefix, 0) != 0) {
    problem = "the service did not start: \"" + line + "\" (exit status " + std::to_string(process_.Stop()) + ")";
    return false;
  }
  port_ = std::atoi(line.c_str() + sizeof kPrefix - 1);
  return port_ > 0;
}

httplib::Client ScoresService::Client() const {
  httplib::Client client("127.0.0.1", port_);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  // Sends small requests at once instead of letting TCP hold them back to merge them.
  client.set_tcp_nodelay(true);
  return client;
}

// Any method other than GET or PUT is sent as POST, and GET ignores the body.
Reply Send(httplib::Client& client, const std::string& method, const std::string& path, const std::string& body,
           const std::string& token) {
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  httplib::Result r = method == "GET"    ? client.Get(path, headers)
                      : method == "PUT"  ? client.Put(path, headers, body, "application/json")
                                         : client.Post(path, headers, body, "application/json");
  Reply out;
  if (!r) return out;  // status 0: no answer at all
  out.status = r->status;
  // With exceptions off, text that is not JSON gives a discarded value; it becomes null so that
  // tests can still index it and fail on an expectation.
  out.body = nlohmann::json::parse(r->body, nullptr, false);
  if (out.body.is_discarded()) out.body = nullptr;
  return out;
}

}  // namespace scorestest
