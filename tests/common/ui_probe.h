// Finding what a player sees on the screen: shown objects by name, their
// rectangles in screen pixels, a tap or a wheel turn on them, and screenshots
// for the eye (saved where ZV_SHOTS names a folder, else under build/screens).
#pragma once
#include <string>

#include "app/game_host.h"
#include "common/boot_fixture.h"
#include "platform/object/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/window/window.h"

namespace zvtest {

// The booted game drawn into an offscreen window (skipped where there is no GL).
class WindowedBootTest : public GameBootTest {
 protected:
  zv::Window window;
  // The window's size in pixels; a test of several shapes gives its own.
  virtual zv::Vec2 WindowSize() const { return {540, 960}; }
  void SetUp() override;
  void BeforeBoot() override;
  void TearDown() override;
  // Settings, the language button, a tap on the language's entry, the settings closed.
  void ChooseLanguage(int lang);
};

// The first object of that name active in the scene (or kept across scenes),
// searched depth first in creation order; nullptr when none is shown.
zv::GameObject* FindShown(const std::string& name, zv::GameObject* under = nullptr);
// Its rectangle in screen pixels (origin bottom-left), turns left out.
zv::Rect ScreenRect(const zv::GameObject* object);
// A press and release at the object's centre, through the input queue.
void TapObject(GameHost& host, const zv::GameObject* object);
void TapAt(GameHost& host, zv::Vec2 screen);
// A wheel turn over the object's centre, through the input queue.
void WheelOver(GameHost& host, const zv::GameObject* object, float notches);
// Saves the frame drawn next as <folder>/<name>.png; false without a renderer.
bool SaveShot(GameHost& host, const std::string& name);
bool Overlap(const zv::Rect& a, const zv::Rect& b);
// The rectangle, in screen pixels, of the ink the label draws this frame (its
// text image as the UI renderer places and cuts it, empty pixels left out);
// an empty rectangle when nothing is drawn.
zv::Rect InkRect(zv::Label& label);

}  // namespace zvtest
