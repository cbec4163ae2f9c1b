// The service against clients that do not play fair, on raw sockets: bodies past the
// limit however they are framed, heads that never end, requests sent in one write,
// and clients that send a byte at a time. Each gets its answer and the service keeps
// answering everyone else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "service_harness.h"

namespace {

using scorestest::RawAnswer;
using scorestest::RawClient;
using scorestest::ScoresService;

class HostileClients : public testing::Test {
 protected:
  void Start(std::vector<std::string> flags) {
    std::string pattern = testing::TempDir() + "zv-hostile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    flags.insert(flags.begin(), {"--db", dir_ + "/scores.sqlite"});
    std::string problem;
    ASSERT_TRUE(service_.Start(flags, problem)) << problem;
  }
  void TearDown() override {
    service_.Stop();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  ScoresService service_;
  std::string dir_;
};

std::string Request(const std::string& method, const std::string& path, const std::string& headers = "",
                    const std::string& body = "") {
  return method + " " + path + " HTTP/1.1\r\nHost: scores\r\n" + headers + "\r\n" + body;
}

const std::string kPlayer = R"({"name": "Ana", "country": "DE", "character": 1})";

TEST_F(HostileClients, EachRequestIsFramedBoundedAndAnsweredInOrder) {
  Start({});
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t chunkedFlood;  // then this many bytes more of chunked body, as fast as the service takes them
    std::vector<int> statuses;
    bool closes;
  };
  std::string pipelined;
  std::vector<int> pipelinedStatuses;
  for (int i = 0; i < 21; ++i) {
    const char* paths[] = {"/v1/health", "/v1/top", "/v1/nowhere", "/v1/top?n=0"};
    const int statuses[] = {200, 200, 404, 400};
    pipelined += Request("GET", paths[i % 4]);
    pipelinedStatuses.push_back(statuses[i % 4]);
  }
  const std::size_t kFlood = 100u << 20;
  char restSize[16];
  std::snprintf(restSize, sizeof restSize, "%zx", kPlayer.size() - 16);
  const std::string chunkedPlayer =
      "10\r\n" + kPlayer.substr(0, 16) + "\r\n" + restSize + "\r\n" + kPlayer.substr(16) + "\r\n0\r\n\r\n";
  const Case cases[] = {
      {"a chunked body of 100 MB", Request("POST", "/v1/players", "Transfer-Encoding: chunked\r\n"), kFlood, {413}, true},
      {"a chunked body within the limit", Request("POST", "/v1/players", "Transfer-Encoding: chunked\r\n", chunkedPlayer), 0,
       {201}, false},
      {"a length of 100 MB, the body not sent", Request("POST", "/v1/players", "Content-Length: 100000000\r\n"), 0, {413}, true},
      {"a length past any number", Request("POST", "/v1/players", "Content-Length: 99999999999999999999999\r\n"), 0, {413}, true},
      {"a chunk size past any number",
       Request("POST", "/v1/players", "Transfer-Encoding: chunked\r\n", "FFFFFFFFFFFFFFFFFFFFFF\r\n"), 0, {413}, true},
      {"21 requests in one write", pipelined, 0, pipelinedStatuses, false},
      {"a registration and a read in one write",
       Request("POST", "/v1/players", "Content-Length: " + std::to_string(kPlayer.size()) + "\r\n", kPlayer) +
           Request("GET", "/v1/top"),
       0, {201, 200}, false},
      {"a post with no length reads as empty, and the next request stays a request",
       Request("POST", "/v1/players") + Request("GET", "/v1/health"), 0, {400, 200}, false},
      {"a body framed two ways",
       Request("POST", "/v1/players", "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", "0\r\n\r\n"), 0, {400}, true},
      {"a transfer coding the service does not read", Request("POST", "/v1/players", "Transfer-Encoding: gzip\r\n"), 0, {501}, true},
      {"a head of 20 KB", Request("GET", "/v1/top", "X-Pad: " + std::string(20000, 'x') + "\r\n"), 0, {431}, true},
      {"two lengths that differ", Request("POST", "/v1/players", "Content-Length: 2\r\nContent-Length: 3\r\n", "{}"), 0, {400}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawClient client(service_.port());
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.Write(c.bytes));
    std::size_t sent = 0;
    if (c.chunkedFlood) {
      const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
      while (sent < c.chunkedFlood && client.Write(chunk)) sent += chunk.size();
      EXPECT_LT(sent, c.chunkedFlood) << "the service stopped reading long before the body's end";
    }
    std::vector<RawAnswer> answers = client.Read(static_cast<int>(c.statuses.size()), 5);
    std::vector<int> statuses;
    for (const RawAnswer& a : answers) statuses.push_back(a.status);
    EXPECT_EQ(statuses, c.statuses);
    for (const RawAnswer& a : answers) {
      EXPECT_NE(nlohmann::json::parse(a.body, nullptr, false).is_discarded(), true) << "every answer is JSON: " << a.body;
      EXPECT_EQ(a.Header("Connection") == "close", c.closes && &a == &answers.back()) << a.status;
    }
    if (c.closes) {
      EXPECT_TRUE(client.ClosedWithin(5)) << "a refused request ends its connection";
    } else {
      // The connection is still good for another request.
      ASSERT_TRUE(client.Write(Request("GET", "/v1/health")));
      std::vector<RawAnswer> more = client.Read(1, 5);
      ASSERT_EQ(more.size(), 1u);
      EXPECT_EQ(more[0].status, 200);
    }
  }
}

TEST_F(HostileClients, SlowClientsGetADeadlineAndOthersAreStillAnswered) {
  // Four workers, three connections an address, two seconds for a whole request.
  Start({"--threads", "4", "--max-connections-per-address", "3", "--request-seconds", "2"});
  const std::string request = Request("POST", "/v1/players", "Content-Length: " + std::to_string(kPlayer.size()) + "\r\n", kPlayer);
  // Nine clients from three addresses, more than there are workers, each sending a byte at a time.
  std::vector<std::unique_ptr<RawClient>> slow;
  for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"})
    for (int i = 0; i < 3; ++i) {
      slow.push_back(std::make_unique<RawClient>(service_.port(), from));
      ASSERT_TRUE(slow.back()->connected());
      ASSERT_TRUE(slow.back()->Write(request.substr(0, 1)));
    }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (auto& s : slow) ASSERT_TRUE(s->Write(request.substr(1, 1)));

  // Someone else is answered at once.
  httplib::Client other = service_.Client();
  other.set_read_timeout(1);
  httplib::Result health = other.Get("/v1/health");
  ASSERT_TRUE(health) << "no answer within a second while slow clients hold connections: "
                      << httplib::to_string(health.error());
  EXPECT_EQ(health->status, 200);

  // A fourth connection from a busy address is turned away with a reason.
  RawClient fourth(service_.port(), "127.0.0.2");
  ASSERT_TRUE(fourth.connected());
  std::vector<RawAnswer> refused = fourth.Read(1, 5);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].status, 429);
  EXPECT_FALSE(refused[0].Header("Retry-After").empty());

  // The slow ones keep dripping; each is answered 408 and closed when its deadline
  // passes, however many bytes it sent meanwhile.
  std::vector<int> statuses(slow.size(), 0);
  for (std::size_t sent = 2; sent < request.size(); ++sent) {
    bool open = false;
    for (std::size_t i = 0; i < slow.size(); ++i) {
      if (statuses[i]) continue;
      std::vector<RawAnswer> a = slow[i]->Read(1, 0);
      if (!a.empty()) {
        statuses[i] = a[0].status;
        continue;
      }
      open = true;
      slow[i]->Write(request.substr(sent, 1));
    }
    if (!open) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(statuses, std::vector<int>(slow.size(), 408));
  for (auto& s : slow) EXPECT_TRUE(s->ClosedWithin(5));
  // Once they have gone, the address may connect again (the service may take a moment to see them go).
  slow.clear();
  std::vector<RawAnswer> answer;
  for (int attempt = 0; attempt < 30; ++attempt) {
    RawClient again(service_.port(), "127.0.0.2");
    ASSERT_TRUE(again.Write(Request("GET", "/v1/health")));
    answer = again.Read(1, 5);
    if (answer.size() == 1 && answer[0].status != 429) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(answer[0].status, 200);
}

}  // namespace
