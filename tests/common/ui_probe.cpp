// Screen probes for the page tests (see ui_probe.h).
#include "common/ui_probe.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "localisation/button_language.h"
#include "platform/input/input.h"
#include "platform/ui/scroll.h"
#include "state/modules.h"
#include "platform/object/engine.h"
#include "platform/render/renderer.h"
#include "platform/window/screen.h"

namespace zvtest {

namespace {
zv::GameObject* Search(zv::GameObject* g, const std::string& name) {
  if (!g->activeInHierarchy()) return nullptr;
  if (g->name == name) return g;
  for (zv::Transform* t : g->transform.children())
    if (zv::GameObject* found = Search(t->gameObject(), name)) return found;
  return nullptr;
}

zv::Vec2 ScreenCentre(const zv::GameObject* object) {
  zv::UIFrame f;
  if (!object || !zv::ComputeUIFrame(object, f)) return {-1, -1};
  return f.canvas->CanvasToScreen(f.Turn(f.world().center()));
}
}  // namespace

void WindowedBootTest::SetUp() {
  const zv::Vec2 size = WindowSize();
  if (!window.Open(static_cast<int>(size.x), static_cast<int>(size.y), "probe", true))
    GTEST_SKIP() << "no offscreen GL";
  GameBootTest::SetUp();
}

void WindowedBootTest::BeforeBoot() {
  zv::Screen::width = window.width();
  zv::Screen::height = window.height();
  zv::Renderer::Get().EnsureSystem();
}

void WindowedBootTest::ChooseLanguage(int lang) {
  Click("ButtonSetting");
  Wait(0.6);
  Click("ButtonLanguage");
  Wait(0.6);
  zv::GameObject* picker = FindShown("ListLanguageBox");
  ASSERT_NE(picker, nullptr);
  std::vector<ButtonLanguage*> entries;
  picker->GetComponentsInChildren<ButtonLanguage>(entries);
  for (ButtonLanguage* e : entries)
    if (e->indexLang == lang) {
      // Entries below the fold are scrolled into view first, as a player would.
      if (auto* list = FindShown("ScrollList", picker)) list->GetComponent<zv::ScrollRect>()->Reveal(e->gameObject());
      host.Frames(1);
      TapObject(host, e->gameObject());
    }
  Wait(0.6);
  ASSERT_EQ(Modules::indexLanguage, lang);
  TapObject(host, FindShown("ButtonClose", FindShown("MesSetting")));
  Wait(0.6);
}

void WindowedBootTest::TearDown() {
  GameBootTest::TearDown();
  window.Close();
}

zv::GameObject* FindShown(const std::string& name, zv::GameObject* under) {
  if (under) return Search(under, name);
  std::vector<zv::GameObject*> roots;
  zv::Engine::Get().activeScene().GetRootObjects(roots);
  zv::Engine::Get().persistentScene().GetRootObjects(roots);
  for (zv::GameObject* root : roots)
    if (zv::GameObject* found = Search(root, name)) return found;
  return nullptr;
}

zv::Rect ScreenRect(const zv::GameObject* object) {
  zv::UIFrame f;
  if (!object || !zv::ComputeUIFrame(object, f)) return {};
  const zv::Rect r = f.world();
  return {f.canvas->CanvasToScreen(r.min), f.canvas->CanvasToScreen(r.max)};
}

void TapObject(GameHost& host, const zv::GameObject* object) {
  const zv::Vec2 at = ScreenCentre(object);
  zv::Input::PushPointerDown(at);
  host.Frames(1);
  zv::Input::PushPointerUp(at);
  host.Frames(1);
}

void TapAt(GameHost& host, zv::Vec2 at) {
  zv::Input::PushPointerDown(at);
  host.Frames(1);
  zv::Input::PushPointerUp(at);
  host.Frames(1);
}

void WheelOver(GameHost& host, const zv::GameObject* object, float notches) {
  zv::Input::PushWheel(ScreenCentre(object), {0, notches});
  host.Frames(1);
}

bool SaveShot(GameHost& host, const std::string& name) {
  const char* folder = std::getenv("ZV_SHOTS");
  const std::string dir = folder && *folder ? folder : "build/screens";
  std::filesystem::create_directories(dir);
  host.Frames(1);
  return zv::Renderer::Get().SaveScreenshot(dir + "/" + name + ".png");
}

bool Overlap(const zv::Rect& a, const zv::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace zvtest
