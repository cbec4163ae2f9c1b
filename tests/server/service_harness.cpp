// Process handling for the service tests: posix_spawn, a pipe for the child's
// first lines, and a readiness check (the service's "listening" line, Redis's PING).
#include "service_harness.h"

#include <algorithm>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <hiredis.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace scorestest {

// Binding to port 0 makes the kernel pick an unused port, which getsockname reads back; 0 is
// returned on failure. The port is free again once the socket closes, so another process can take
// it before the caller binds it, and RedisServer::Start retries for that reason.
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
  // Close-on-exec keeps both pipe ends out of the child; the dup2 copy on descriptor 1 lacks the
  // flag and so survives the exec.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int rc = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or reading would never see end of file after the child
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

// Returns the next line without its newline and keeps what follows in buffered_ for the next call.
// The wait applies to each poll, not to the whole line. An empty string stands for a blank line, a
// timeout, end of file or a read error alike.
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

// Reaps the child without blocking. Once reaped, its pid may be reused by the system, so pid_
// becomes -1 and a later Stop sends no signal. A child that was never started also counts as
// exited.
bool ChildProcess::Exited() {
  int status = 0;
  if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return pid_ <= 0;
  pid_ = -1;
  return true;
}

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
  pid_ = -1;
  if (out_ >= 0) close(out_);
  out_ = -1;
  // Follows the shell's convention: an exit code as it is, or 128 plus the signal, so a child
  // ended by SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

RedisServer::~RedisServer() {
  // The server has to be gone first, or it could still write into the folder while it is being
  // removed.
  process_.Stop();
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

bool RedisServer::Launch() {
  std::vector<std::string> argv{"redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1", "--save", "",
                                "--dir", dir_, "--logfile", "/dev/null"};
  argv.insert(argv.end(), persistence_.begin(), persistence_.end());
  if (!process_.Start(argv)) return false;
  // Ready when it answers PING (after reading back its files); gone when the port was taken meanwhile.
  for (int i = 0; i < 1000; ++i) {
    redisContext* c = redisConnect("127.0.0.1", port_);
    bool ready = false;
    if (c && !c->err) {
      auto* r = static_cast<redisReply*>(redisCommand(c, "PING"));
      // While Redis loads its files it answers PING with an error reply, so only a PONG status
      // counts as ready.
      ready = r && r->type == REDIS_REPLY_STATUS && std::strcmp(r->str, "PONG") == 0;
      if (r) freeReplyObject(r);
    }
    redisFree(c);
    if (ready) return true;
    if (process_.Exited()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Ends a server that is still running but never became ready, so the next attempt starts afresh.
  process_.Stop(9);
  return false;
}

bool RedisServer::Start(std::string& problem, const std::vector<std::string>& persistence) {
  persistence_ = persistence;
  std::string pattern = std::filesystem::temp_directory_path().string() + "/zv-redis-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    problem = "cannot make a folder for redis-server";
    return false;
  }
  // mkdtemp has replaced the X's in place, so pattern now holds the real folder name. Storing it
  // before the attempts lets the destructor remove it even if they all fail.
  dir_ = pattern;
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = FreePort();
    // Tells a missing program, which no retry can cure, from a port lost to another process, which
    // a new port can.
    ChildProcess probe;
    if (!probe.Start({"redis-server", "--version"})) {
      problem = "redis-server is not installed (scripts/install-deps.sh installs it)";
      return false;
    }
    probe.Stop();
    if (Launch()) return true;
  }
  problem = "redis-server did not start on a loopback port";
  return false;
}

// Reuses the port, folder and persistence options of the first start, so clients can reconnect to
// the same address and the server finds its earlier files.
bool RedisServer::Restart(std::string& problem) {
  if (Launch()) return true;
  problem = "redis-server did not start again on port " + std::to_string(port_);
  return false;
}

bool ScoresService::Start(const std::vector<std::string>& store, std::string& problem) {
  // Words in launcher_ come first, so when there are any, the first of them is the program run and
  // the service becomes its argument.
  std::vector<std::string> argv = launcher_;
  argv.insert(argv.end(), {ZV_SCORES_PROGRAM, "--port", "0"});
  argv.insert(argv.end(), store.begin(), store.end());
  // Cases about the boards themselves rank posts as claimed; those about replays name a verifier.
  if (std::find(store.begin(), store.end(), "--verifier") == store.end()) argv.push_back("--unverified");
  if (!process_.Start(argv)) {
    problem = "cannot run " ZV_SCORES_PROGRAM;
    return false;
  }
  std::string line = process_.ReadLine(30);
  static constexpr char kPrefix[] = "zorvane-scores: listening on http://127.0.0.1:";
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
  client.set_tcp_nodelay(true);
  return client;
}

std::string RawAnswer::Header(const std::string& name) const {
  std::size_t at = 0;
  while (at < headers.size()) {
    std::size_t end = headers.find("\r\n", at);
    if (end == std::string::npos) end = headers.size();
    std::string line = headers.substr(at, end - at);
    at = end + 2;
    std::size_t colon = line.find(':');
    // Comparing lengths first also skips lines without a colon, since npos matches no name's
    // length.
    if (colon != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < colon && same; ++i)
      same = std::tolower(static_cast<unsigned char>(line[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    if (!same) continue;
    std::size_t start = line.find_first_not_of(' ', colon + 1);
    return start == std::string::npos ? "" : line.substr(start);
  }
  return "";
}

RawClient::RawClient(int port, const std::string& from) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{}, remote{};
  local.sin_family = remote.sin_family = AF_INET;
  inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  remote.sin_port = htons(static_cast<std::uint16_t>(port));
  int on = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

RawClient::~RawClient() {
  if (fd_ >= 0) close(fd_);
}

bool RawClient::Write(const std::string& bytes) {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    pollfd p{fd_, POLLOUT, 0};
    if (poll(&p, 1, 5000) <= 0 || (p.revents & (POLLERR | POLLHUP))) return false;
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test program. With MSG_DONTWAIT a full send buffer gives EAGAIN, and the loop
    // goes back to poll.
    ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (n > 0) sent += static_cast<std::size_t>(n);
  }
  return fd_ >= 0;
}

// Adds at most one chunk to in_. False means either that the wait ran out or that the connection
// ended; eof_ tells the two apart.
bool RawClient::Fill(double waitSeconds) {
  if (fd_ < 0 || eof_) return false;
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(waitSeconds * 1000)) <= 0) return false;
  char chunk[65536];
  ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
  if (n <= 0) {
    eof_ = true;
    return false;
  }
  in_.append(chunk, static_cast<std::size_t>(n));
  return true;
}

std::vector<RawAnswer> RawClient::Read(int count, double waitSeconds) {
  std::vector<RawAnswer> out;
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
  while (static_cast<int>(out.size()) < count) {
    std::size_t headEnd = in_.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
      RawAnswer a;
      a.status = std::atoi(in_.c_str() + in_.find(' ') + 1);
      std::size_t firstLine = in_.find("\r\n");
      // Keeps the last header's line break but not the blank line. For "HTTP/1.1 200 OK", then "A:
      // b", firstLine is 15 and headEnd 21, so 6 characters from 17 are taken.
      a.headers = in_.substr(firstLine + 2, headEnd - firstLine);
      std::size_t length = static_cast<std::size_t>(std::atol(a.Header("Content-Length").c_str()));
      // Without a Content-Length the length is 0 and the answer ends at the blank line. An
      // incomplete body stays in in_ until Fill brings more.
      if (in_.size() >= headEnd + 4 + length) {
        a.body = in_.substr(headEnd + 4, length);
        in_.erase(0, headEnd + 4 + length);
        // Interim 1xx answers are consumed but not counted, so 100 Continue does not stand in for
        // the final answer.
        if (a.status >= 200) out.push_back(std::move(a));
        continue;
      }
    }
    double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
    if (!Fill(std::max(0.0, left))) break;
  }
  return out;
}

// Bytes that arrive during the wait stay in in_ for a later Read.
bool RawClient::ClosedWithin(double waitSeconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
  while (!eof_) {
    double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    if (!Fill(left) && !eof_) {
      // A reset also ends it.
      int error = 0;
      socklen_t size = sizeof error;
      getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
      if (error != 0) return true;
    }
  }
  return true;
}

// Any method other than GET or PUT is sent as POST, and GET ignores the body. A body that is not
// valid JSON becomes null instead of throwing, so the status can still be checked.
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
  out.body = nlohmann::json::parse(r->body, nullptr, false);
  if (out.body.is_discarded()) out.body = nullptr;
  return out;
}

}  // namespace scorestest
