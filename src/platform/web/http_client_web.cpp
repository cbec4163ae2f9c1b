// The browser build's HTTP client (the interface in platform/net/http_client.h)
// over the browser's fetch(). The page runs each request; a finished one waits in
// a queue on the page until Poll takes it on the main loop, so callbacks run at
// the same point of a frame as on the desktop. Cancel aborts the request.
//
// The desktop's rules hold here too: http and https only, redirects refused
// (redirect: "error"), no cookies (credentials: "omit"), the whole transfer under
// the request's timeout and the answer under its size limit, URLs never logged.
// The browser checks certificates itself. A service on another origin answers
// only if it allows the page's origin (zorvane-scores --allow-origin).
#include <emscripten.h>

#include <algorithm>
#include <climits>

#include "platform/net/http_client.h"

namespace {

enum FetchError { kNone = 0, kTooLarge = 1, kTimedOut = 2, kNoAnswer = 3, kNotHttp = 4 };

// Starts request `id`; `headers` holds "Name: value" lines.
EM_JS(void, FetchStart, (int id, const char* method, const char* url, const char* headers, const char* body,
                         int bodyLength, int timeoutMs, int maxBytes), {
  const http = Module.zvHttp || (Module.zvHttp = {running: new Map(), done: []});
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
  http.running.set(id, controller);
  const finish = (status, bytes, error) => {
    clearTimeout(timer);
    if (http.running.get(id) !== controller) return;
    http.running.delete(id);
    controller.abort();
    http.done.push({id: id, status: status, bytes: bytes || new Uint8Array(0), error: error});
  };
  const init = {method: UTF8ToString(method), headers: [], redirect: "error", credentials: "omit",
                cache: "no-store", signal: controller.signal};
  for (const line of UTF8ToString(headers).split("\n")) {
    const colon = line.indexOf(":");
    if (colon > 0) init.headers.push([line.slice(0, colon).trim(), line.slice(colon + 1).trim()]);
  }
  if (init.method === "POST" || init.method === "PUT") init.body = HEAPU8.slice(body, body + bodyLength);
  let address = null;
  try { address = new URL(UTF8ToString(url)); } catch (e) { address = null; }
  if (!address || (address.protocol !== "http:" && address.protocol !== "https:")) {
    setTimeout(() => finish(0, null, 4), 0);
    return;
  }
  fetch(address.href, init).then(async (response) => {
    const chunks = [];
    let length = 0;
    if (response.body) {
      const reader = response.body.getReader();
      for (;;) {
        const part = await reader.read();
        if (part.done) break;
        length += part.value.length;
        if (length > maxBytes) { finish(0, null, 1); return; }
        chunks.push(part.value);
      }
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.length; }
    finish(response.status, bytes, 0);
  }).catch(() => finish(0, null, timedOut ? 2 : 3));
});

// The oldest finished request: its id (0 when none), status, answer length and error.
EM_JS(int, FetchNext, (int* status, int* length, int* error), {
  const http = Module.zvHttp;
  if (!http || http.done.length === 0) return 0;
  const d = http.done[0];
  HEAP32[status >> 2] = d.status;
  HEAP32[length >> 2] = d.bytes.length;
  HEAP32[error >> 2] = d.error;
  return d.id;
});

// Copies the oldest finished request's answer to `body` and drops it from the queue.
EM_JS(void, FetchTake, (char* body), {
  const d = Module.zvHttp.done.shift();
  HEAPU8.set(d.bytes, body);
});

EM_JS(void, FetchCancel, (int id), {
  const http = Module.zvHttp;
  if (!http) return;
  const controller = http.running.get(id);
  http.running.delete(id);
  if (controller) controller.abort();
  http.done = http.done.filter((d) => d.id !== id);
});

const char* ErrorText(int error) {
  switch (error) {
    case kTooLarge: return "the answer is too large";
    case kTimedOut: return "timed out";
    case kNotHttp: return "only http and https addresses are fetched";
    default: return "no answer (offline, refused, redirected, or not allowed for this page)";
  }
}

}  // namespace

namespace zv::net {

struct HttpClient::Transfer {
  int id = 0;
  HttpCallback done;
};

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() { CancelAll(); }

int HttpClient::Send(HttpRequest request, HttpCallback done) {
  EnsureSystem();
  auto* t = new Transfer{nextId_++, std::move(done)};
  std::string headers;
  for (const std::string& h : request.headers) headers += h + "\n";
  const long timeout = std::max(1L, request.timeoutMs);
  FetchStart(t->id, request.method.c_str(), request.url.c_str(), headers.c_str(), request.body.data(),
             static_cast<int>(request.body.size()), static_cast<int>(std::min<long>(timeout, INT_MAX)),
             static_cast<int>(std::min<std::size_t>(request.maxAnswerBytes, INT_MAX)));
  transfers_.push_back(t);
  return t->id;
}

void HttpClient::Cancel(int id) {
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](const Transfer* t) { return t->id == id; });
  if (it == transfers_.end()) return;
  FetchCancel(id);
  delete *it;
  transfers_.erase(it);
}

void HttpClient::CancelAll() {
  for (Transfer* t : transfers_) {
    FetchCancel(t->id);
    delete t;
  }
  transfers_.clear();
}

std::size_t HttpClient::pending() const { return transfers_.size(); }

void HttpClient::Poll() {
  if (transfers_.empty()) return;
  int status = 0, length = 0, error = 0;
  while (int id = FetchNext(&status, &length, &error)) {
    HttpResponse response;
    response.body.resize(static_cast<std::size_t>(length));
    FetchTake(response.body.data());
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](const Transfer* t) { return t->id == id; });
    if (it == transfers_.end()) continue;
    Transfer* t = *it;
    transfers_.erase(it);
    if (error == kNone) {
      response.status = status;
    } else {
      response.body.clear();
      response.error = ErrorText(error);
    }
    // Off the list first, so the callback may send or cancel freely.
    HttpCallback done = std::move(t->done);
    delete t;
    if (done) done(response);
  }
}

}  // namespace zv::net
