// The shared connection's two roles, each held by one caller at a time: the writer
// sends what has gathered until nothing is left; the reader waits for bytes,
// parses whole replies and gives each caller its share until its own are in, then
// hands the role to the oldest caller still waiting.
#include "redis_pipe.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "store.h"

namespace scores {

struct RedisPipe::Waiter {
  std::size_t expected = 0;
  std::vector<Reply> replies;
  std::string error;
  bool done = false;
  Clock::time_point deadline;
  std::condition_variable wake;
};

namespace {

// RESP, the form Redis reads a command in: the count of words, then each word with its length.
void Append(std::string& out, const Words& words) {
  out += '*';
  out += std::to_string(words.size());
  out += "\r\n";
  for (std::string_view w : words) {
    out += '$';
    out += std::to_string(w.size());
    out += "\r\n";
    out.append(w);
    out += "\r\n";
  }
}

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// "" once all of `bytes` is sent, else why not.
std::string SendAll(int fd, const std::string& bytes, std::chrono::steady_clock::time_point deadline) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return std::strerror(errno);
    pollfd p{fd, POLLOUT, 0};
    int ready = poll(&p, 1, MillisecondsLeft(deadline));
    if (ready == 0) return "Redis took no more commands within the timeout";
    if (ready < 0 && errno != EINTR) return std::strerror(errno);
  }
  return {};
}

}  // namespace

RedisPipe::RedisPipe(redisContext* context, std::chrono::milliseconds timeout)
    : context_(context), reader_(redisReaderCreate()), timeout_(timeout) {
  // A read waits this long at most, in one call rather than a poll and a read.
  timeval wait{static_cast<time_t>(timeout.count() / 1000), static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
  setsockopt(context_->fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
}

RedisPipe::~RedisPipe() {
  redisReaderFree(reader_);
  redisFree(context_);
}

bool RedisPipe::broken() {
  std::lock_guard lock(mutex_);
  return !broken_.empty();
}

void RedisPipe::Break(const std::string& why) {
  std::lock_guard lock(mutex_);
  Fail(why);
}

void RedisPipe::Fail(const std::string& why) {
  if (broken_.empty()) {
    broken_ = why;
    shutdown(context_->fd, SHUT_RDWR);  // a reader waiting for bytes stops at once
  }
  for (Waiter* w : pending_) {
    w->error = broken_;
    w->done = true;
    w->wake.notify_one();
  }
  pending_.clear();
}

std::vector<Reply> RedisPipe::Call(const std::vector<Words>& commands) {
  Waiter w;
  w.expected = commands.size();
  std::unique_lock lock(mutex_);
  if (!broken_.empty()) throw StoreError("redis: " + broken_);
  for (const Words& c : commands) Append(out_, c);
  w.deadline = Clock::now() + timeout_;
  pending_.push_back(&w);
  if (!writing_) Flush(lock);
  while (!w.done) {
    if (reading_) {
      w.wake.wait(lock);
      continue;
    }
    reading_ = true;
    while (!w.done) ReadSome(lock);
    reading_ = false;
    if (!pending_.empty()) pending_.front()->wake.notify_one();
  }
  if (!w.error.empty()) throw StoreError("redis: " + w.error);
  return std::move(w.replies);
}

void RedisPipe::Flush(std::unique_lock<std::mutex>& lock) {
  writing_ = true;
  while (!out_.empty() && broken_.empty()) {
    sending_.swap(out_);  // out_ takes the spent buffer and keeps its room for what comes next
    out_.clear();
    Clock::time_point deadline = Clock::now() + timeout_;
    lock.unlock();
    std::string failure = SendAll(context_->fd, sending_, deadline);
    lock.lock();
    sending_.clear();
    if (!failure.empty()) Fail(failure);
  }
  writing_ = false;
}

void RedisPipe::ReadSome(std::unique_lock<std::mutex>& lock) {
  const Clock::time_point deadline = pending_.front()->deadline;
  lock.unlock();

  std::string failure;
  std::vector<Reply> got;
  char buffer[16384];
  ssize_t n = recv(context_->fd, buffer, sizeof buffer, 0);
  if (n == 0) {
    failure = "Redis closed the connection";
  } else if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (Clock::now() >= deadline) failure = "no answer within " + std::to_string(timeout_.count()) + " ms";
    } else if (errno != EINTR) {
      failure = std::strerror(errno);
    }
  } else if (redisReaderFeed(reader_, buffer, static_cast<std::size_t>(n)) != REDIS_OK) {
    failure = "unreadable answer";
  }
  for (void* raw = nullptr; n > 0 && failure.empty();) {
    if (redisReaderGetReply(reader_, &raw) != REDIS_OK) {
      failure = "unreadable answer";
    } else if (raw) {
      got.emplace_back(static_cast<redisReply*>(raw));
      raw = nullptr;
      continue;
    }
    break;
  }

  lock.lock();
  for (Reply& r : got) {
    if (pending_.empty()) {
      failure = "an answer nobody asked for";
      break;
    }
    Waiter* front = pending_.front();
    front->replies.push_back(std::move(r));
    if (front->replies.size() == front->expected) {
      front->done = true;
      pending_.pop_front();
      front->wake.notify_one();
    }
  }
  if (!failure.empty()) Fail(failure);
}

}  // namespace scores
