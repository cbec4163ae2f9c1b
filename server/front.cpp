// The accept thread owns every connection that is not with a worker: it reads with
// epoll, frames each request as its bytes arrive, answers a refusal itself (413,
// 431, 408, ...) and closes after lingering a moment so the answer is not lost to a
// reset. A connection with a whole request goes to a worker and is not watched
// until the worker hands it back.
#include "front.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace scores {

struct Front::Connection {
  int fd = -1;
  std::string address, localAddress;
  int peerPort = 0, localPort = 0;
  std::string in;   // bytes received and not yet served
  std::string out;  // an answer being gathered, sent whole (its room kept for the next)
  Clock::time_point deadline;
  bool started = false;     // a request has begun to arrive; the deadline is its own
  // A worker has it. The accept thread reads this, and the worker gives the
  // connection back (fields set, watched again), under `mutex`.
  bool busy = false;
  std::mutex mutex;
  bool lingering = false;   // answered and half-closed; what still comes is discarded
  bool peerClosed = false;  // the client will send nothing more
  bool close = false;       // the worker's verdict
  bool continued = false;   // "100 Continue" sent for the request being read
  int served = 0;
  std::size_t discarded = 0;
};

namespace {

constexpr auto kLinger = std::chrono::seconds(1);
constexpr auto kQuickRead = std::chrono::milliseconds(2);
constexpr std::size_t kMaxDiscard = 1 << 20;
constexpr auto kAcceptPause = std::chrono::milliseconds(100);
constexpr int kTickMs = 50;

std::chrono::steady_clock::duration Seconds(double s) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}

void AddressText(const sockaddr_storage& a, std::string& text, int& port) {
  char buffer[INET6_ADDRSTRLEN] = "";
  if (a.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
    inet_ntop(AF_INET, &v4.sin_addr, buffer, sizeof buffer);
    port = ntohs(v4.sin_port);
  } else if (a.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
    inet_ntop(AF_INET6, &v6.sin6_addr, buffer, sizeof buffer);
    port = ntohs(v6.sin6_port);
  }
  text = buffer;
}

const char* StatusText(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    default: return "Service Unavailable";
  }
}

// A small answer on a socket that is not blocking; what does not fit now is dropped.
void SendNow(int fd, const std::string& bytes) { (void)send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT); }

std::string Answer(int status, const std::string& reason, const std::string& allowOrigin, const char* extra = "") {
  std::string body = "{\"error\":\"" + reason + "\"}";
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) +
                    "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\nConnection: close\r\n" + extra;
  if (!allowOrigin.empty()) {
    out += "Access-Control-Allow-Origin: " + allowOrigin + "\r\n";
    if (allowOrigin != "*") out += "Vary: Origin\r\n";
  }
  return out + "\r\n" + body;
}

// One whole request, read from the connection's buffer. The answer is gathered and
// sent in one call (the library writes its head and body apart, which would cost a
// send and a wake-up of the client each), within the write deadline.
class RequestStream : public httplib::Stream {
 public:
  RequestStream(int fd, const std::string& bytes, std::size_t length, std::string& out, const std::string& peer,
                int peerPort, const std::string& local, int localPort, std::chrono::steady_clock::time_point deadline)
      : fd_(fd), bytes_(bytes), length_(length), out_(out), peer_(peer), local_(local), peerPort_(peerPort),
        localPort_(localPort), deadline_(deadline) {
    out_.clear();
  }

  bool is_readable() const override { return true; }
  bool is_writable() const override { return !failed_; }
  ssize_t read(char* ptr, size_t size) override {
    std::size_t n = std::min(size, length_ - offset_);
    std::memcpy(ptr, bytes_.data() + offset_, n);
    offset_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (failed_) return -1;
    out_.append(ptr, size);
    if (out_.size() >= kGatherAtMost) Flush();
    return failed_ ? -1 : static_cast<ssize_t>(size);
  }
  // Sends what has gathered; false when the client did not take it in time.
  bool Flush() {
    SendAll(out_.data(), out_.size());
    out_.clear();
    if (out_.capacity() > kKeepRoom) std::string().swap(out_);  // an idle connection holds a little memory only
    return !failed_;
  }
  void SendAll(const char* ptr, std::size_t size) {
    std::size_t sent = 0;
    while (!failed_ && sent < size) {
      ssize_t n = send(fd_, ptr + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLOUT, 0};
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && left.count() > 0 &&
          poll(&p, 1, static_cast<int>(left.count())) > 0)
        continue;
      failed_ = true;
    }
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = peer_;
    port = peerPort_;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = local_;
    port = localPort_;
  }
  socket_t socket() const override { return fd_; }
  bool failed() const { return failed_; }

 private:
  int fd_;
  static constexpr std::size_t kGatherAtMost = 64 * 1024, kKeepRoom = 16 * 1024;
  const std::string& bytes_;
  std::size_t length_, offset_ = 0;
  std::string& out_;
  const std::string &peer_, &local_;
  int peerPort_, localPort_;
  std::chrono::steady_clock::time_point deadline_;
  bool failed_ = false;
};

}  // namespace

Front::Front(FrontOptions options, Serve serve, AllowOrigin allowOrigin)
    : options_(std::move(options)), serve_(std::move(serve)), allowOrigin_(std::move(allowOrigin)) {}

Front::~Front() {
  for (auto& [fd, c] : connections_) close(fd);
  for (int fd : {listen_, epoll_, wake_})
    if (fd >= 0) close(fd);
}

bool Front::Listen(std::string& problem) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  std::string where = options_.host + ":" + std::to_string(options_.port);
  if (int rc = getaddrinfo(options_.host.c_str(), std::to_string(options_.port).c_str(), &hints, &found); rc != 0) {
    problem = "cannot listen on " + where + ": " + gai_strerror(rc);
    return false;
  }
  int error = 0;
  for (addrinfo* ai = found; ai && listen_ < 0; ai = ai->ai_next) {
    int fd = socket(ai->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      error = errno;
      continue;
    }
    // SO_REUSEADDR lets a restart bind while old connections wind down; it never
    // lets two programs listen on one port. Sharing the port is SO_REUSEPORT, on request only.
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (options_.reusePort) setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    if (bind(fd, ai->ai_addr, ai->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0) {
      listen_ = fd;
    } else {
      error = errno;
      close(fd);
    }
  }
  freeaddrinfo(found);
  if (listen_ < 0) {
    problem = "cannot listen on " + where + ": " +
              (error == EADDRINUSE ? "address in use (another program or another copy of the service listens there; "
                                     "--reuse-port shares a port on purpose)"
                                   : std::strerror(error));
    return false;
  }
  sockaddr_storage bound{};
  socklen_t size = sizeof bound;
  getsockname(listen_, reinterpret_cast<sockaddr*>(&bound), &size);
  std::string ignored;
  AddressText(bound, ignored, port_);

  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (epoll_ < 0 || wake_ < 0) {
    problem = std::string("cannot watch connections: ") + std::strerror(errno);
    return false;
  }
  for (int fd : {listen_, wake_}) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = fd;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
  }
  return true;
}

void Front::Stop() {
  stopping_ = true;
  std::uint64_t one = 1;
  (void)!::write(wake_, &one, sizeof one);
}

void Front::Run() {
  for (int i = 0; i < options_.workers; ++i)
    workers_.emplace_back([this] {
      for (;;) {
        Connection* c = nullptr;
        {
          std::unique_lock lock(mutex_);
          ready_.wait(lock, [this] { return !queue_.empty() || stopping_; });
          if (queue_.empty()) return;
          c = queue_.front();
          queue_.pop_front();
        }
        Work(*c);
      }
    });

  epoll_event events[256];
  Clock::time_point lastExpiry = Clock::now();
  while (!stopping_) {
    int n = epoll_wait(epoll_, events, 256, kTickMs);
    for (int i = 0; i < n; ++i) {
      int fd = events[i].data.fd;
      if (fd == listen_) {
        Accept();
      } else if (fd == wake_) {
        std::uint64_t count;
        (void)!::read(wake_, &count, sizeof count);
        Returned();
      } else if (auto it = connections_.find(fd); it != connections_.end()) {
        Receive(*it->second);
      }
    }
    if (Clock::now() - lastExpiry >= std::chrono::milliseconds(kTickMs)) {
      Expire();
      lastExpiry = Clock::now();
    }
  }

  // Stopping: no new connections; the requests already with workers are answered.
  close(listen_);
  listen_ = -1;
  {
    std::lock_guard lock(mutex_);
    ready_.notify_all();
  }
  for (std::thread& t : workers_) t.join();
  workers_.clear();
  returned_.clear();
  for (auto& [fd, c] : connections_) close(fd);
  connections_.clear();
  perAddress_.clear();
}

void Front::Accept() {
  for (;;) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    int fd = accept4(listen_, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE) {
        // Out of descriptors: stop accepting for a moment instead of spinning on the queue.
        epoll_event e{};
        e.data.fd = listen_;
        epoll_ctl(epoll_, EPOLL_CTL_MOD, listen_, &e);
        acceptPausedUntil_ = Clock::now() + kAcceptPause;
      }
      return;
    }
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    AddressText(peer, c->address, c->peerPort);
    int& open = perAddress_[c->address];
    if (open >= options_.maxConnectionsPerAddress) {
      SendNow(fd, Answer(429, "too many connections from this address", "", "Retry-After: 1\r\n"));
      shutdown(fd, SHUT_WR);
      close(fd);
      continue;
    }
    ++open;
    sockaddr_storage local{};
    size = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
    AddressText(local, c->localAddress, c->localPort);
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // small answers go at once
    c->deadline = Clock::now() + Seconds(options_.idleSeconds);
    epoll_event e{};
    e.events = EPOLLIN | EPOLLONESHOT;
    e.data.fd = fd;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
    connections_[fd] = std::move(c);
  }
}

// Each readiness is reported once (EPOLLONESHOT): a connection is watched again
// only by whoever holds it next, the accept thread or a worker.
void Front::Watch(Connection& c) {
  epoll_event e{};
  e.events = EPOLLIN | EPOLLONESHOT;
  e.data.fd = c.fd;
  epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &e);
}

void Front::Receive(Connection& c) {
  {
    std::lock_guard lock(c.mutex);
    if (c.busy) return;
  }
  // Enough for the largest request the framing lets through, so one read round frames it.
  const std::size_t cap = 2 * options_.limits.maxHead + 2 * std::max(options_.limits.maxBody, options_.limits.maxPostBody) + 1024;
  char buffer[16384];
  while (c.lingering || c.in.size() < cap) {
    ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      if (c.lingering) {
        c.discarded += static_cast<std::size_t>(n);
        if (c.discarded > kMaxDiscard) return Close(c);
      } else {
        c.in.append(buffer, static_cast<std::size_t>(n));
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n < 0 || c.lingering) return Close(c);
    c.peerClosed = true;
    break;
  }
  if (c.lingering) return Watch(c);
  if (!c.started && !c.in.empty()) {
    c.started = true;
    c.deadline = Clock::now() + Seconds(options_.requestSeconds);
  }
  Dispatch(c);
}

void Front::Dispatch(Connection& c) {
  Framing f = FrameRequest(c.in, options_.limits);
  if (f.kind == Framing::complete) {
    {
      std::lock_guard lock(c.mutex);
      c.busy = true;
    }
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(&c);
    }
    ready_.notify_one();
    return;
  }
  if (f.kind == Framing::refused) return Refuse(c, f.status, f.reason, f.origin);
  if (c.peerClosed) return Close(c);
  if (f.expectsContinue && !c.continued) {
    // The client waits for this before sending the body; the request then reads as
    // one without the expectation, so it is not answered twice.
    SendNow(c.fd, "HTTP/1.1 100 Continue\r\n\r\n");
    c.in.erase(f.expectAt, f.expectLength);
    c.continued = true;
  }
  Watch(c);
}

void Front::Work(Connection& c) {
  // A client that sends its next request as soon as it has an answer (most do on
  // a fast network) is read here for a moment, while no other work waits, instead
  // of going round the accept thread. The moment is short and counts from the last
  // answer, so a client sending a byte at a time holds a worker no longer than that.
  Clock::time_point quickUntil = Clock::now() + kQuickRead;
  for (;;) {
    Framing f = FrameRequest(c.in, options_.limits);
    while (f.kind == Framing::incomplete && !c.peerClosed) {
      auto left = std::chrono::duration_cast<std::chrono::microseconds>(quickUntil - Clock::now());
      bool othersWait = false;
      {
        std::lock_guard lock(mutex_);
        othersWait = !queue_.empty();
      }
      pollfd p{c.fd, POLLIN, 0};
      timespec wait{0, left.count() > 0 && !othersWait ? static_cast<long>(left.count()) * 1000 : 0};
      if (ppoll(&p, 1, &wait, nullptr) <= 0) break;
      char buffer[16384];
      ssize_t n = recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) {
        c.in.append(buffer, static_cast<std::size_t>(n));
        f = FrameRequest(c.in, options_.limits);
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        c.peerClosed = true;
      }
    }
    if (f.kind != Framing::complete) break;
    RequestStream stream(c.fd, c.in, f.length, c.out, c.address, c.peerPort, c.localAddress, c.localPort,
                         Clock::now() + Seconds(options_.writeSeconds));
    bool last = ++c.served >= options_.maxRequestsPerConnection || stopping_;
    bool closed = false;
    bool ok = serve_(stream, last, closed);
    stream.Flush();
    c.in.erase(0, f.length);  // exactly this request, however much of it the handler read
    c.continued = false;
    quickUntil = Clock::now() + kQuickRead;
    if (!ok || closed || last || stream.failed()) {
      c.close = true;
      break;
    }
  }
  std::lock_guard lock(c.mutex);
  if (!c.close && !c.peerClosed && c.in.empty()) {
    // The usual case, kept off the accept thread: wait for the next request.
    c.started = false;
    c.deadline = Clock::now() + Seconds(options_.idleSeconds);
    c.busy = false;
    Watch(c);
    return;
  }
  // Closing, a refusal to give or part of a request: the accept thread decides.
  {
    std::lock_guard queue(mutex_);
    returned_.push_back(&c);
  }
  std::uint64_t one = 1;
  (void)!::write(wake_, &one, sizeof one);
}

void Front::Returned() {
  std::vector<Connection*> back;
  {
    std::lock_guard lock(mutex_);
    back.swap(returned_);
  }
  for (Connection* c : back) {
    {
      std::lock_guard lock(c->mutex);
      c->busy = false;
    }
    if (c->close) {
      Close(*c);
      continue;
    }
    // What is left is the start of the next request, which arrived meanwhile.
    c->started = !c->in.empty();
    c->deadline = Clock::now() + Seconds(c->started ? options_.requestSeconds : options_.idleSeconds);
    Dispatch(*c);
  }
}

void Front::Expire() {
  Clock::time_point now = Clock::now();
  if (acceptPausedUntil_ != Clock::time_point{} && now >= acceptPausedUntil_) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = listen_;
    epoll_ctl(epoll_, EPOLL_CTL_MOD, listen_, &e);
    acceptPausedUntil_ = {};
  }
  std::vector<Connection*> due;
  for (auto& [fd, c] : connections_) {
    std::lock_guard lock(c->mutex);
    if (!c->busy && now >= c->deadline) due.push_back(c.get());
  }
  for (Connection* c : due) {
    if (c->lingering || !c->started) Close(*c);
    else Refuse(*c, 408, "the request took too long to arrive", "");
  }
}

void Front::Refuse(Connection& c, int status, const std::string& reason, const std::string& origin) {
  SendNow(c.fd, Answer(status, reason, origin.empty() ? "" : allowOrigin_(origin)));
  Linger(c);
}

void Front::Linger(Connection& c) {
  // Closing with the client's bytes unread would reset the connection, and the
  // client could lose the answer; so the rest is read and dropped for a moment.
  shutdown(c.fd, SHUT_WR);
  c.lingering = true;
  c.in.clear();
  c.in.shrink_to_fit();
  c.deadline = Clock::now() + kLinger;
  Watch(c);
}

void Front::Close(Connection& c) {
  epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
  close(c.fd);
  auto it = perAddress_.find(c.address);
  if (it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
  connections_.erase(c.fd);  // destroys c
}

}  // namespace scores
