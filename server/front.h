// The service's connections: one thread accepts them and reads each request whole
// (under a deadline and the size bounds) before a worker sees it, so a slow or
// oversized client holds a little memory and a socket, never a worker. Workers
// serve the whole requests a connection has sent, in order, then hand it back.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framing.h"

namespace scores {

struct FrontOptions {
  std::string host = "127.0.0.1";
  int port = 8787;                    // 0 picks a free one
  bool reusePort = false;             // let other copies listen on the same port (SO_REUSEPORT)
  int workers = 64;                   // requests served at once
  int maxConnectionsPerAddress = 32;  // open connections one client address may hold
  double requestSeconds = 10;         // from a request's first byte to its last
  double idleSeconds = 2;             // a kept-alive connection with no request is closed after this
  double writeSeconds = 5;            // to send one answer
  int maxRequestsPerConnection = 1000;
  FrameLimits limits;
};

class Front {
 public:
  // Serves one whole request read from `stream`; `last` asks for "Connection: close".
  // False, or `closed` set, ends the connection.
  using Serve = std::function<bool(httplib::Stream& stream, bool last, bool& closed)>;
  // The Access-Control-Allow-Origin value for a request's Origin ("" for none), for
  // the answers this layer gives itself.
  using AllowOrigin = std::function<std::string(const std::string& origin)>;

  Front(FrontOptions options, Serve serve, AllowOrigin allowOrigin);
  ~Front();
  Front(const Front&) = delete;
  Front& operator=(const Front&) = delete;

  // Binds and listens; false with `problem` saying why (a port in use says "address in use").
  bool Listen(std::string& problem);
  int port() const { return port_; }
  // Serves until Stop(); then finishes the requests already read and closes every connection.
  void Run();
  void Stop();  // from any thread

 private:
  struct Connection;
  using Clock = std::chrono::steady_clock;

  void Accept();
  void Receive(Connection& c);
  void Dispatch(Connection& c);
  void Work(Connection& c);
  void Returned();
  void Expire();
  void Refuse(Connection& c, int status, const std::string& reason, const std::string& origin);
  void Linger(Connection& c);
  void Close(Connection& c);
  void Watch(Connection& c);

  FrontOptions options_;
  Serve serve_;
  AllowOrigin allowOrigin_;
  int listen_ = -1, epoll_ = -1, wake_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  Clock::time_point acceptPausedUntil_{};

  std::map<int, std::unique_ptr<Connection>> connections_;  // the accept thread's alone
  std::map<std::string, int> perAddress_;

  // Work for the workers, and connections they have finished with.
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Connection*> queue_;
  std::vector<Connection*> returned_;
  std::vector<std::thread> workers_;
};

}  // namespace scores
