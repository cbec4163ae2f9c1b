// Many requests' commands over one connection to Redis. Each caller appends its
// commands whole; the first to find nobody writing sends everything gathered by
// then, and the first to find nobody reading reads until its own answers are in,
// handing every caller its share in order on the way. Redis then reads many
// commands in one call and answers them in one write that wakes one thread,
// instead of a call, a write and a wake-up each; and a caller alone on the
// connection reads its answer itself, with no thread in between.
// A connection that fails or keeps a caller waiting past the timeout is broken for
// good: every caller on it gets an error and the owner opens a new one.
#pragma once

#include <hiredis.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace scores {

struct ReplyDeleter {
  void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// One command's words, passed to Redis as they are (never formatted into a command line).
using Words = std::vector<std::string_view>;

class RedisPipe {
 public:
  // Takes the connected context; its socket is used directly from here on.
  RedisPipe(redisContext* context, std::chrono::milliseconds timeout);
  ~RedisPipe();
  RedisPipe(const RedisPipe&) = delete;
  RedisPipe& operator=(const RedisPipe&) = delete;

  // Sends the commands one after another and returns their replies in the same
  // order, or throws StoreError when the connection fails or Redis does not answer
  // within the timeout. An error reply is returned, not thrown.
  std::vector<Reply> Call(const std::vector<Words>& commands);
  // No longer usable (failed, or marked by a caller after a reply showing it talks to the wrong server).
  bool broken();
  void Break(const std::string& why);

 private:
  struct Waiter;
  using Clock = std::chrono::steady_clock;

  void Flush(std::unique_lock<std::mutex>& lock);
  void ReadSome(std::unique_lock<std::mutex>& lock);
  void Fail(const std::string& why);  // with the lock held

  redisContext* context_;
  redisReader* reader_;
  const std::chrono::milliseconds timeout_;
  std::mutex mutex_;
  std::string out_, sending_;  // commands not yet sent; those being sent
  std::deque<Waiter*> pending_;  // callers whose replies have not all come, in sending order
  bool writing_ = false, reading_ = false;
  std::string broken_;  // why the connection is unusable ("" while it works)
};

}  // namespace scores
