// What the browser page (and its tests, web/test_web.py) may ask the running
// game: the same state dump as the script driver's `dump`, where a named button
// lies, so a test taps it the way a player's finger would, and a request sent
// through the game's own HTTP client, so a test can hold it to its rules, and the
// record of the last run that ended (for a desktop build to verify).
#include <emscripten.h>

#include <map>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "platform/net/http_client.h"
#include "platform/object/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "platform/core/screen.h"
#include "startup/loading.h"
#include "state/run_recorder.h"

namespace {

zv::RectTransform* FindActiveButton(zv::GameObject* object, const std::string& name) {
  if (!object->activeInHierarchy()) return nullptr;
  if (object->name == name)
    if (auto* b = object->GetComponent<zv::Button>(); b && b->enabled() && b->interactable)
      return object->GetComponent<zv::RectTransform>();
  for (zv::Transform* child : object->transform.children())
    if (zv::RectTransform* found = FindActiveButton(child->gameObject(), name)) return found;
  return nullptr;
}

std::string& Reply() {
  static std::string reply;
  return reply;
}

std::map<int, nlohmann::json>& HttpResults() {
  static std::map<int, nlohmann::json> results;
  return results;
}

}  // namespace

// The game's state as JSON (the script driver's dump, plus whether the loading
// scene waits for its tap).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zv_dump() {
  GameHost host;
  nlohmann::json j = host.Dump();
  zv::GameObject* loader = zv::Engine::Get().activeScene().Find("LoadController");
  auto* load = loader ? loader->GetComponent<LoadController>() : nullptr;
  j["loadReady"] = load && load->readyForTap();
  Reply() = j.dump();
  return Reply().c_str();
}

// The middle of the named active button as fractions of the canvas from its top
// left corner ({"x":0.5,"y":0.8}), or {} when no such button is up.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zv_button(const char* name) {
  std::vector<zv::GameObject*> roots;
  zv::Engine::Get().activeScene().GetRootObjects(roots);
  zv::Engine::Get().persistentScene().GetRootObjects(roots);
  zv::RectTransform* found = nullptr;
  for (zv::GameObject* root : roots)
    if (!found) found = FindActiveButton(root, name ? name : "");
  nlohmann::json j = nlohmann::json::object();
  zv::UIFrame frame;
  if (found && zv::ComputeUIFrame(found->gameObject(), frame) && frame.canvas && zv::Screen::width > 0 &&
      zv::Screen::height > 0) {
    const zv::Vec2 middle = frame.canvas->CanvasToScreen(frame.Turn(frame.world().center()));
    j["x"] = middle.x / static_cast<float>(zv::Screen::width);
    j["y"] = 1.0f - middle.y / static_cast<float>(zv::Screen::height);
  }
  Reply() = j.dump();
  return Reply().c_str();
}

// Sends a request through the game's HTTP client (`headers`: "Name: value" lines);
// its outcome is read with zv_http_result. Returns the request's id.
extern "C" EMSCRIPTEN_KEEPALIVE int zv_http_try(const char* method, const char* url, const char* headers,
                                                const char* body, int maxBytes, int timeoutMs) {
  zv::net::HttpRequest request;
  request.method = method;
  request.url = url;
  for (std::string rest = headers; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    if (end > 0) request.headers.push_back(rest.substr(0, end));
    rest = end == std::string::npos ? "" : rest.substr(end + 1);
  }
  request.body = body;
  request.maxAnswerBytes = static_cast<std::size_t>(maxBytes);
  request.timeoutMs = timeoutMs;
  static int calls = 0;
  const int call = ++calls;
  const int id = zv::net::HttpClient::Get().Send(std::move(request), [call](const zv::net::HttpResponse& r) {
    HttpResults()[call] = {{"status", r.status}, {"ok", r.ok()}, {"body", r.body}, {"error", r.error},
                           {"calls", HttpResults()[call].value("calls", 0) + 1}};
  });
  HttpResults()[call] = {{"id", id}};
  return call;
}

// What became of request `call`: {"status", "ok", "body", "error", "calls"} once
// answered, {"id"} while waiting.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zv_http_result(int call) {
  auto it = HttpResults().find(call);
  Reply() = it == HttpResults().end() ? "{}" : it->second.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return Reply().c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void zv_http_cancel(int call) {
  auto it = HttpResults().find(call);
  if (it != HttpResults().end() && it->second.contains("id")) zv::net::HttpClient::Get().Cancel(it->second["id"]);
}

// The record of the last run that ended, as the file `--record` writes, in
// base64 ("" before a run has ended).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zv_last_record() {
  static const char* const kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string& out = Reply();
  out.clear();
  const RunRecord* last = RunRecorder::LastRecord();
  if (!last) return out.c_str();
  const std::vector<uint8_t> bytes = EncodeRunRecord(*last);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t n = (static_cast<uint32_t>(bytes[i]) << 16) |
                       (i + 1 < bytes.size() ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out.c_str();
}
