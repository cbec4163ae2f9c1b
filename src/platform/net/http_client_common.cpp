// What the two HTTP clients share (libcurl's on the desktop, platform/net/
// http_client.cpp; the page's fetch() in the browser, platform/web/
// http_client_web.cpp): the one client and its place in the frame.
#include "platform/net/http_client.h"
#include "platform/object/engine.h"

namespace zv::net {

HttpClient& HttpClient::Get() {
  static HttpClient client;
  return client;
}

// The poll runs in the input phase of every frame. After an engine reset (tests)
// the old transfers belong to a world that is gone, so they are dropped.
void HttpClient::EnsureSystem() {
  if (systemResetCount_ == Engine::resetCount()) return;
  CancelAll();
  systemResetCount_ = Engine::resetCount();
  Engine::Get().AddSystem(Phase::Input, [this] { Poll(); });
}

}  // namespace zv::net
