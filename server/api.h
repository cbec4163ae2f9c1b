// The HTTP JSON routes of the score service (the protocol is in PROTOCOL.md).
// They check every request, refuse what cannot be real and talk to storage
// only through ScoreStore, so the same routes serve SQLite and Redis.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "run_queue.h"
#include "store.h"

namespace httplib {
class Server;
}

namespace scores {

struct Limits {
  // Points per second of the fastest scoring the game allows (see README.md for how it is found).
  double maxRate = 145.0;
  double scoreSlack = 50.0;     // a run may end a little after its last whole second
  double maxSeconds = 36000.0;  // ten hours: longer than any real run
  int postsPerWindow = 6;
  int windowSeconds = 60;
  // New players one client address may register in the window.
  int registrationsPerWindow = 30;
  int registrationWindowSeconds = 3600;
  std::size_t maxBodyBytes = 4096;
  // A score post carries its run record (base64), so it may be this large.
  std::size_t maxPostBodyBytes = 180 * 1024;
};

// How posted runs are checked before they reach a board. With a queue, a post
// must carry its run record: one that may beat the player's verified best waits
// for a verifier (202), others are counted and answered at once. Without one
// (--unverified), a post is ranked as claimed, within the rate rule.
struct RunChecking {
  RunQueue* queue = nullptr;
  std::uint64_t content = 0;  // the identity of the content records must be played on
  int queueLimit = 10000;     // runs waiting or being replayed; past it, 503
  int retryAfterSeconds = 30;
};

// Installs the routes, the body limit and the JSON error answers on `server`.
// `store` must outlive the server's use of it.
void MountApi(httplib::Server& server, ScoreStore& store, const Limits& limits, const RunChecking& runs = {});

// Lets pages from these origins ("https://play.example", or "*" for any) call the
// routes from a browser: preflight (OPTIONS) answers and the CORS headers on every
// answer to them, errors included, so a page can read a 401 too. Tokens travel
// only in the Authorization header, never in cookies, so no credentials are
// allowed. With no origins, browsers get no CORS answers (apps are unaffected).
// Returns the Access-Control-Allow-Origin value for an Origin ("" for none), for
// the answers given before the routes see a request.
std::function<std::string(const std::string& origin)> AllowOrigins(httplib::Server& server,
                                                                    std::vector<std::string> origins);
// Whether `origin` may be configured: "*" or http(s)://HOST[:PORT] with no path.
bool IsOriginSetting(const std::string& origin);

}  // namespace scores
