// Real processes for the service tests: the built zorvane-scores and a throwaway
// redis-server, each on a free loopback port, stopped when the object goes.
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace scorestest {

// A loopback port nothing listens on right now.
int FreePort();

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `argv`; its standard output comes back through ReadLine.
  bool Start(const std::vector<std::string>& argv);
  // One line of the child's output; empty when it closed its output or said nothing for `waitSeconds`.
  std::string ReadLine(int waitSeconds);
  // Signals the child and waits for it; returns its exit status (128 + signal when killed).
  int Stop(int signal = 15);
  bool Exited();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffered_;
};

// The persistence the service's README asks of Redis: an append-only file synced on every write.
inline const std::vector<std::string> kDurableRedis = {"--appendonly", "yes", "--appendfsync", "always"};

class RedisServer {
 public:
  ~RedisServer();
  // False when redis-server could not start; `problem` says why. Its files go to a
  // folder of its own, removed with the object.
  bool Start(std::string& problem, const std::vector<std::string>& persistence = kDurableRedis);
  void Stop() { process_.Stop(); }
  // SIGKILL, as a crash; Restart brings it back on the same port over the same files.
  void Kill() { process_.Stop(9); }
  bool Restart(std::string& problem);
  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  bool Launch();
  ChildProcess process_;
  int port_ = 0;
  std::string dir_;
  std::vector<std::string> persistence_;
};

// One running copy of the service.
class ScoresService {
 public:
  // `store` is {"--db", FILE} or {"--redis", HOST:PORT}; the port is picked by the service.
  // The first line the program writes is "listening"; anything else is the problem.
  bool Start(const std::vector<std::string>& store, std::string& problem);
  int Stop(int signal = 15) { return process_.Stop(signal); }
  // Runs the program through these words first (say, prlimit with a limit, or a shell that
  // sends its error output along with its output).
  void set_launcher(std::vector<std::string> launcher) { launcher_ = std::move(launcher); }
  httplib::Client Client() const;
  int port() const { return port_; }

 private:
  ChildProcess process_;
  int port_ = 0;
  std::vector<std::string> launcher_;
};

// A launcher that sends the program's error output to its output, where Start reads it.
inline const std::vector<std::string> kWithErrors = {"sh", "-c", "exec \"$@\" 2>&1", "sh"};

// An answer: its status and its body read as JSON (null when it was not JSON).
struct Reply {
  int status = 0;
  nlohmann::json body;
};

// One answer read off a raw socket.
struct RawAnswer {
  int status = 0;
  std::string headers;  // the header lines as sent, for finding one
  std::string body;
  std::string Header(const std::string& name) const;  // "" when absent (name matched case-insensitively)
};

// A hand-made client: bytes exactly as given, from a chosen loopback address
// (127.0.0.2 and so on count as other clients), answers parsed as they come.
class RawClient {
 public:
  RawClient(int port, const std::string& from = "127.0.0.1");
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  bool connected() const { return fd_ >= 0; }
  // False once the service has closed or reset the connection.
  bool Write(const std::string& bytes);
  // Up to `count` final answers (1xx ones are skipped) within `waitSeconds` in all.
  std::vector<RawAnswer> Read(int count, double waitSeconds);
  // Whether the service closed the connection within `waitSeconds` (what it sent first is kept for Read).
  bool ClosedWithin(double waitSeconds);
  int fd() const { return fd_; }

 private:
  bool Fill(double waitSeconds);
  int fd_ = -1;
  bool eof_ = false;
  std::string in_;
};

Reply Send(httplib::Client& client, const std::string& method, const std::string& path, const std::string& body = "",
           const std::string& token = "");

}  // namespace scorestest
