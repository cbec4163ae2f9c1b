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

class RedisServer {
 public:
  // False when redis-server could not start; `problem` says why.
  bool Start(std::string& problem);
  void Stop() { process_.Stop(); }
  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  ChildProcess process_;
  int port_ = 0;
};

// One running copy of the service.
class ScoresService {
 public:
  // `store` is {"--db", FILE} or {"--redis", HOST:PORT}; the port is picked by the service.
  bool Start(const std::vector<std::string>& store, std::string& problem);
  int Stop(int signal = 15) { return process_.Stop(signal); }
  httplib::Client Client() const;
  int port() const { return port_; }

 private:
  ChildProcess process_;
  int port_ = 0;
};

// An answer: its status and its body read as JSON (null when it was not JSON).
struct Reply {
  int status = 0;
  nlohmann::json body;
};

Reply Send(httplib::Client& client, const std::string& method, const std::string& path, const std::string& body = "",
           const std::string& token = "");

}  // namespace scorestest
