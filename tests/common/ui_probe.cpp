// Screen probes for the page tests (see ui_probe.h).
#include "common/ui_probe.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "meta/button_language.h"
#include "platform/input/input.h"
#include "platform/ui/label_text.h"
#include "platform/ui/scroll.h"
#include "state/modules.h"
#include "platform/object/engine.h"
#include "platform/render/renderer.h"
#include "platform/core/screen.h"

namespace zvtest {

namespace {
// An inactive object ends its whole branch, so nothing below it is found. The object itself is
// tried before its children, which makes a parent win over a child of the same name.
zv::GameObject* Search(zv::GameObject* g, const std::string& name) {
  if (!g->activeInHierarchy()) return nullptr;
  if (g->name == name) return g;
  for (zv::Transform* t : g->transform.children())
    if (zv::GameObject* found = Search(t->gameObject(), name)) return found;
  return nullptr;
}

// Unlike ScreenRect this applies the object's turn. A null object or one without a UI frame gives
// (-1, -1), a point outside the screen, so a tap on something not shown lands on nothing.
zv::Vec2 ScreenCentre(const zv::GameObject* object) {
  zv::UIFrame f;
  if (!object || !zv::ComputeUIFrame(object, f)) return {-1, -1};
  return f.canvas->CanvasToScreen(f.Turn(f.world().center()));
}
}  // namespace

// The window has to be open before the game boots, because BeforeBoot reads its size during the
// boot. GTEST_SKIP returns from here, so without GL the game is never started.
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

// The ASSERT lines return from this helper only. The calling test goes on after a failure unless
// it checks for one itself.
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
      // A frame passes after the scroll, so that TapObject then works out the entry's centre from
      // its new place.
      host.Frames(1);
      TapObject(host, e->gameObject());
    }
  Wait(0.6);
  // Checks the language that resulted and not the tap, so an entry that is absent from the list or
  // was missed by the tap fails here.
  ASSERT_EQ(Modules::indexLanguage, lang);
  TapObject(host, FindShown("ButtonClose", FindShown("MesSetting")));
  Wait(0.6);
}

void WindowedBootTest::TearDown() {
  GameBootTest::TearDown();
  window.Close();
}

// With `under` null every root is searched, those of the active scene before the persistent ones.
// A nested call whose outer lookup finds nothing therefore searches the whole screen.
zv::GameObject* FindShown(const std::string& name, zv::GameObject* under) {
  if (under) return Search(under, name);
  std::vector<zv::GameObject*> roots;
  zv::Engine::Get().activeScene().GetRootObjects(roots);
  zv::Engine::Get().persistentScene().GetRootObjects(roots);
  for (zv::GameObject* root : roots)
    if (zv::GameObject* found = Search(root, name)) return found;
  return nullptr;
}

// The two corners are converted separately and no turn is applied. A null object or one without a
// UI frame gives an empty rectangle.
zv::Rect ScreenRect(const zv::GameObject* object) {
  zv::UIFrame f;
  if (!object || !zv::ComputeUIFrame(object, f)) return {};
  const zv::Rect r = f.world();
  return {f.canvas->CanvasToScreen(r.min), f.canvas->CanvasToScreen(r.max)};
}

// The centre is taken once, before the press, so the release lands on the same point even if the
// object moves in between. The frame after each event keeps press and release in separate frames.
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

// An empty ZV_SHOTS counts as unset. The folder is made first, then one more frame is run so that
// the picture shows the current state.
bool SaveShot(GameHost& host, const std::string& name) {
  const char* folder = std::getenv("ZV_SHOTS");
  const std::string dir = folder && *folder ? folder : "build/screens";
  std::filesystem::create_directories(dir);
  host.Frames(1);
  return zv::Renderer::Get().SaveScreenshot(dir + "/" + name + ".png");
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: x from 0 to 10
// and x from 10 to 20 gives false.
bool Overlap(const zv::Rect& a, const zv::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Builds and places the label's image with the UI renderer's own functions, scans the shown pixels
// for ink, then maps the ink's bounds back through the quad to the screen.
zv::Rect InkRect(zv::Label& label) {
  zv::UIFrame f;
  if (!zv::ComputeUIFrame(label.gameObject(), f)) return {};
  const float ppu = f.canvas->scaleFactor();
  zv::BuildLabelImage(label, f.rect.size(), ppu);
  const zv::LabelQuad q = zv::PlaceLabelImage(label, f, ppu);
  const zv::TextImage& im = label.image;
  if (q.empty || im.width == 0 || im.height == 0) return {};
  // The shown part of the image, in its pixels (row 0 at the top).
  const int x0 = static_cast<int>(q.uv.min.x * im.width), x1 = static_cast<int>(q.uv.max.x * im.width);
  const int y0 = static_cast<int>(q.uv.min.y * im.height), y1 = static_cast<int>(q.uv.max.y * im.height);
  // The bounds start inside out, so the first ink pixel sets all four, and a scan that finds none
  // leaves left >= right.
  int left = x1, right = x0, top = y1, bottom = y0;
  // Only pixels with alpha above 32 of 255 count as ink, which leaves out the faintest edge
  // smoothing.
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (im.rgba[(static_cast<size_t>(y) * im.width + x) * 4 + 3] > 32) {
        left = std::min(left, x);
        // Right and bottom are one past the last ink pixel: ink in columns 4 to 7 gives left 4 and
        // right 8, a width of 4.
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
  // Getting past this line means at least one pixel was scanned, so x1 - x0 and y1 - y0 below
  // cannot be zero.
  if (left >= right) return {};
  // Image pixels to canvas units across the quad, v growing downwards.
  const float sx = q.rect.size().x / static_cast<float>(x1 - x0), sy = q.rect.size().y / static_cast<float>(y1 - y0);
  // Image rows count down from the top while canvas y grows upwards, so the bottom row gives
  // min.y. With 50 rows shown on a quad 100 units high, sy is 2, and ink in rows 10 to 29 spans
  // from 60 to 20 units below the quad's top.
  const zv::Vec2 min{q.rect.min.x + (left - x0) * sx, q.rect.max.y - (bottom - y0) * sy};
  const zv::Vec2 max{q.rect.min.x + (right - x0) * sx, q.rect.max.y - (top - y0) * sy};
  return {f.canvas->CanvasToScreen(min), f.canvas->CanvasToScreen(max)};
}

}  // namespace zvtest
