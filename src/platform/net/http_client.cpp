// The HTTP client over libcurl's multi interface (see http_client.h). The
// browser build has its own over fetch() (platform/web/http_client_web.cpp).
#include "platform/net/http_client.h"

#include <algorithm>


#include <curl/curl.h>

namespace zv::net {

// One queued request. curl holds raw pointers into it (the body, errorText, the header list and
// the Transfer itself), so it must neither move nor be deleted until FreeTransfer has taken its
// handle off the multi handle.
struct HttpClient::Transfer {
  int id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;  // kept alive while curl sends it
  std::size_t maxAnswerBytes = 0;
  bool tooLarge = false;
  HttpResponse response;
  HttpCallback done;
  char errorText[CURL_ERROR_SIZE] = {};
};

namespace {
// Adds the new piece to what is already held before storing it. With the default limit of 65536
// bytes, 65000 held and 1000 more make 66000 and stop the transfer, while exactly 65536 in all
// still passes.
size_t WriteAnswer(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpClient::Transfer*>(user);
  const size_t n = size * count;
  if (t->response.body.size() + n > t->maxAnswerBytes) {
    t->tooLarge = true;
    return 0;  // curl stops the transfer with a write error
  }
  t->response.body.append(data, n);
  return n;
}

// The handle leaves the multi handle before its cleanup, and the headers go after the handle that
// reads them. The caller takes t off transfers_ itself.
void FreeTransfer(CURLM* multi, HttpClient::Transfer* t) {
  curl_multi_remove_handle(multi, t->easy);
  curl_easy_cleanup(t->easy);
  curl_slist_free_all(t->headers);
  delete t;
}
}  // namespace

HttpClient::HttpClient() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  // The easy handles have to be off the multi handle before it is cleaned up, and the global
  // cleanup comes after both.
  CancelAll();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  curl_global_cleanup();
}

int HttpClient::Send(HttpRequest request, HttpCallback done) {
  // Comes first because after an engine reset it cancels every transfer on the list, which would
  // include this one.
  EnsureSystem();
  auto* t = new Transfer;
  t->id = nextId_++;
  t->easy = curl_easy_init();
  t->body = std::move(request.body);
  t->maxAnswerBytes = request.maxAnswerBytes;
  t->done = std::move(done);
  for (const std::string& h : request.headers) t->headers = curl_slist_append(t->headers, h.c_str());
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, request.timeoutMs);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteAnswer);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t);
  if (request.method == "POST" || request.method == "PUT") {
    // curl keeps this pointer without copying, so it points at t->body and not at the request,
    // which ends with this call. The explicit size lets a body hold zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
    if (request.method == "PUT") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
  }
  curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
  transfers_.push_back(t);
  return t->id;
}

void HttpClient::Cancel(int id) {
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](const Transfer* t) { return t->id == id; });
  if (it == transfers_.end()) return;
  FreeTransfer(static_cast<CURLM*>(multi_), *it);
  transfers_.erase(it);
}

void HttpClient::CancelAll() {
  for (Transfer* t : transfers_) FreeTransfer(static_cast<CURLM*>(multi_), t);
  transfers_.clear();
}

std::size_t HttpClient::pending() const { return transfers_.size(); }

void HttpClient::Poll() {
  if (transfers_.empty()) return;
  CURLM* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  finished_.clear();
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    if (!t) continue;
    const CURLcode code = msg->data.result;
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      t->response.status = static_cast<int>(status);
    } else {
      // A failed transfer keeps no partial body. The error text must not be empty here, as
      // answered() tells failure from success by it alone.
      t->response.body.clear();
      t->response.error = t->tooLarge ? "the answer is too large"
                          : t->errorText[0] ? t->errorText
                                            : curl_easy_strerror(code);
    }
    // Nothing is freed inside this loop, because removing a handle would invalidate the message
    // curl just returned.
    finished_.push_back(t);
  }
  // Callbacks run after the transfers are off the list, so one may send or
  // cancel freely.
  for (Transfer* t : finished_)
    transfers_.erase(std::remove(transfers_.begin(), transfers_.end(), t), transfers_.end());
  for (Transfer* t : finished_) {
    // Moved out first, as FreeTransfer deletes t. When the callback runs, its id is no longer on
    // the list, so cancelling it does nothing.
    HttpCallback done = std::move(t->done);
    HttpResponse response = std::move(t->response);
    FreeTransfer(multi, t);
    if (done) done(response);
  }
  finished_.clear();
}

}  // namespace zv::net
