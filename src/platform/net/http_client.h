// A small HTTP client over libcurl's multi interface. Nothing here blocks: Send
// queues a transfer and returns, and Poll (run once per frame in the input phase
// once anything was sent) moves every transfer on with a zero timeout and calls
// the finished ones' callbacks on the main loop. No threads. The browser build
// has the same interface over the page's fetch() (platform/web/http_client_web.cpp).
// Idle, a poll does nothing and allocates nothing.
//
// Certificates are always verified, only http and https are spoken, redirects are
// not followed, and an answer larger than the request allows fails the request.
// URLs are never logged (they may carry a key).
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zv::net {

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;                  // sent with POST and PUT
  long connectTimeoutMs = 5000;
  long timeoutMs = 10000;            // the whole transfer
  std::size_t maxAnswerBytes = 64 * 1024;
};

struct HttpResponse {
  int status = 0;      // the HTTP status; 0 when no answer came
  std::string body;
  std::string error;   // empty when an answer (of any status) arrived
  bool answered() const { return error.empty(); }
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
 public:
  static HttpClient& Get();

  // Queues the request; the callback runs from a later Poll, never from Send.
  // Returns an id for Cancel (always above 0).
  int Send(HttpRequest request, HttpCallback done);
  // Drops a pending transfer; its callback never runs.
  void Cancel(int id);
  void CancelAll();
  // One step for every transfer, with a zero timeout.
  void Poll();
  std::size_t pending() const;

  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  struct Transfer;  // one queued request and its answer so far

 private:
  HttpClient();
  ~HttpClient();
  void EnsureSystem();
  void* multi_ = nullptr;
  std::vector<Transfer*> transfers_;
  std::vector<Transfer*> finished_;  // reused between polls
  int nextId_ = 1;
  int systemResetCount_ = -1;
};

}  // namespace zv::net
