// The HTTP client against a real cpp-httplib server on 127.0.0.1: answers of
// every kind arrive through the engine's frames, and no frame waits for the
// network (a slow answer takes many frames, each returning at once).
#include <httplib.h>

#include <chrono>
#include <thread>

#include "common/fixture.h"
#include "platform/net/http_client.h"
#include "platform/object/engine.h"

using zv::net::HttpClient;
using zv::net::HttpRequest;
using zv::net::HttpResponse;

namespace {

class LocalServer {
 public:
  LocalServer() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("X-Test") + ":" + req.body, "text/plain");
    });
    server_.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("put:" + req.body, "text/plain");
    });
    server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("{\"error\":\"broken\"}", "application/json");
    });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      res.set_content("late", "text/plain");
    });
    server_.Get("/large", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(20000, 'x'), "text/plain");
    });
    // One request per connection, so stopping never waits for an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // bind_to_any_port already listens, so connections queue until the thread runs.
  }
  ~LocalServer() {
    server_.stop();
    thread_.join();
  }
  std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

HttpRequest Req(const char* method, std::string url, std::vector<std::string> headers = {}, std::string body = "") {
  HttpRequest r;
  r.method = method;
  r.url = std::move(url);
  r.headers = std::move(headers);
  r.body = std::move(body);
  return r;
}

class HttpClientTest : public zvtest::EngineTest {
 protected:
  // Sends and then runs frames (sleeping a little between them, as a real frame
  // would) until the answer arrives; counts the frames it took.
  HttpResponse Fetch(HttpRequest request, int* frames = nullptr) {
    HttpResponse got;
    bool done = false;
    HttpClient::Get().Send(std::move(request), [&](const HttpResponse& r) {
      got = r;
      done = true;
    });
    EXPECT_FALSE(done) << "the callback must wait for a frame";
    int n = 0;
    while (!done && n < 5000) {
      zv::Engine::Get().Tick(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ++n;
    }
    EXPECT_TRUE(done) << "no answer after " << n << " frames";
    if (frames) *frames = n;
    return got;
  }
  LocalServer server;
};

TEST_F(HttpClientTest, AnswersOfEveryKindArriveThroughTheFrames) {
  struct Case {
    const char* what;
    HttpRequest request;
    int status;
    bool ok;
    std::string body;
    std::string errorPart;  // part of the error text, "" for an answered request
  };
  HttpRequest post = Req("POST", server.Url("/echo"), {"X-Test: 7"}, "{\"a\":1}");
  HttpRequest put = Req("PUT", server.Url("/echo"), {}, "b");
  HttpRequest large = Req("GET", server.Url("/large"));
  large.maxAnswerBytes = 4096;
  HttpRequest slow = Req("GET", server.Url("/slow"));
  slow.timeoutMs = 100;
  const Case cases[] = {
      {"a plain GET", Req("GET", server.Url("/hello")), 200, true, "hi", ""},
      {"a POST with a header and a body", post, 200, true, "7:{\"a\":1}", ""},
      {"a PUT", put, 200, true, "put:b", ""},
      {"a server error is an answer, not a success", Req("GET", server.Url("/fail")), 500, false,
       "{\"error\":\"broken\"}", ""},
      {"an answer over the limit fails", large, 0, false, "", "too large"},
      {"a timeout fails", slow, 0, false, "", "timed out"},
      // Port 1 on loopback has no listener: the connection is refused.
      {"a refused connection fails", Req("GET", "http://127.0.0.1:1/hello"), 0, false, "", "onnect"},
      {"another scheme is refused", Req("GET", "file:///etc/passwd"), 0, false, "", "rotocol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HttpResponse r = Fetch(c.request);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.ok(), c.ok);
    EXPECT_EQ(r.body, c.body);
    if (c.errorPart.empty())
      EXPECT_TRUE(r.answered()) << r.error;
    else
      EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
  }
  EXPECT_EQ(HttpClient::Get().pending(), 0u);
}

// A blocking client would deliver the slow answer within its first frame; this
// one spreads the 400 ms wait over many short frames.
TEST_F(HttpClientTest, ASlowAnswerNeverHoldsAFrame) {
  int frames = 0;
  const HttpResponse r = Fetch(Req("GET", server.Url("/slow")), &frames);
  EXPECT_EQ(r.body, "late");
  EXPECT_GT(frames, 20);
}

TEST_F(HttpClientTest, ACancelledOrResetTransferNeverCallsBack) {
  int calls = 0;
  const int id = HttpClient::Get().Send(Req("GET", server.Url("/slow")), [&](const HttpResponse&) { ++calls; });
  HttpClient::Get().Send(Req("GET", server.Url("/slow")), [&](const HttpResponse&) { ++calls; });
  HttpClient::Get().Cancel(id);
  EXPECT_EQ(HttpClient::Get().pending(), 1u);
  // An engine reset (a new world) drops what the old one was waiting for.
  zv::Engine::ResetForTests();
  HttpClient::Get().Send(Req("GET", server.Url("/hello")), [&](const HttpResponse&) { calls += 10; });
  EXPECT_EQ(HttpClient::Get().pending(), 1u);
  for (int i = 0; i < 5000 && HttpClient::Get().pending() > 0; ++i) {
    zv::Engine::Get().Tick(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(calls, 10);
}

}  // namespace
