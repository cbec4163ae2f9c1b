// UI: anchored layout, pointer routing to the topmost target,
// fill geometry, widgets and scroll lists (the canvas's fit to window shapes is in
// canvas_fit_test.cpp). Headless: the screen size is set by hand.
#include <cmath>
#include <string>
#include <vector>

#include "common/fixture.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll.h"
#include "platform/ui/widgets.h"
#include "platform/core/screen.h"

using namespace zv;

namespace {

// Builds small UI trees in code, queues pointer and wheel events, steps frames, then compares
// rectangles, vertices, values and click logs with numbers worked out by hand. The fixture fixes
// the screen size and one canvas; Box and ButtonAt hang objects under it, and Tap drives a press
// and a release. The Push calls queue input, so a frame has to run before its effect is checked.
// Area and Covers examine triangle lists without a renderer. Screen size and reading direction are
// static state that outlives a test, so it is put back at the end.
class UITest : public zvtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::width = 480;  // canvas scale 1: screen pixels = canvas units
    Screen::height = 800;
    canvas = Create("Canvas")->AddComponent<Canvas>();
  }
  // Screen's fields are static, so 540 x 960 is restored here for whichever test runs next in the
  // process. This also undoes the 960 x 1600 that the touch area test sets.
  void TearDown() override {
    Screen::width = 540;
    Screen::height = 960;
    EngineTest::TearDown();
  }
  // A null parent means the canvas. The anchor is the parent's bottom-left corner, so centre is
  // measured from there: centre x 240 with width 200 spans 140..340 on the canvas.
  GameObject* Box(const char* name, Transform* parent, Vec2 centre, Vec2 size) {
    GameObject* g = Create(name, parent ? parent : &canvas->gameObject()->transform);
    g->AddComponent<RectTransform>()->Place({0, 0}, centre, size);
    return g;
  }
  // The listener keeps a reference to log, so the log must outlive every click on the button. The
  // Image gives the button an area for the pointer to hit.
  Button* ButtonAt(const char* name, Transform* parent, Vec2 centre, Vec2 size, std::vector<std::string>& log) {
    GameObject* g = Box(name, parent, centre, size);
    g->AddComponent<Image>();
    Button* b = g->AddComponent<Button>();
    // The name is copied because callers may pass the c_str() of a temporary string, which is gone
    // by the time a click arrives.
    std::string n = name;
    b->AddListener([&log, n] { log.push_back(n); });
    return b;
  }
  // Press and release go into separate frames, and the second frame handles the release, so a
  // click's log entry can be checked as soon as this returns.
  void Tap(Vec2 p) {
    Input::PushPointerDown(p);
    Frames(1);
    Input::PushPointerUp(p);
    Frames(1);
  }
  Canvas* canvas = nullptr;
};

// Sums half the absolute cross product of each vertex triple, so winding does not matter but
// overlapping triangles count twice. An empty list gives 0; writing the bound as i + 2 avoids the
// unsigned wrap that size() - 2 would have there.
float Area(const std::vector<UIVertex>& v) {
  float a = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

// A point is inside a triangle when it is not strictly on both sides of its edges. This works for
// either winding and counts points on an edge as covered, so the sample points in the tables stay
// clear of the borders.
bool Covers(const std::vector<UIVertex>& v, Vec2 pt) {
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    auto side = [](Vec2 p, Vec2 q, Vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
    float d1 = side(a, b, pt), d2 = side(b, c, pt), d3 = side(c, a, pt);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

}  // namespace

TEST_F(UITest, AnchorsPivotSizeAndScalePlaceRectangles) {
  GameObject* panel = Box("panel", nullptr, {0, 0}, {0, 0});
  panel->GetComponent<RectTransform>()->Stretch(40, 100, 40, 100);  // 400 x 600 at (40, 100)
  GameObject* child = Create("child", &panel->transform);
  RectTransform* rt = child->AddComponent<RectTransform>();
  // Expected values follow from the panel's corners (40, 100) and (440, 700). In the second case
  // the anchor is (440, 700), the offset puts the pivot at (430, 690), and a top-right pivot
  // extends 50 x 30 back to (380, 660). In the fourth the anchors span 400, so a size of -20
  // leaves 380, from x 50 to 430.
  struct Case {
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
  } cases[] = {
      {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}, {{50, 120}, {100, 150}}},          // bottom-left corner
      {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 30}, {{380, 660}, {430, 690}}},       // top-right, pivot top-right
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {{190, 350}, {290, 450}}},
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-20, 40}, {{50, 100}, {430, 140}}},         // stretched across the bottom
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{40, 100}, {440, 700}}},         // fills the parent
  };
  // The same child is reused for each case, so all five fields have to be written or a value from
  // the previous case would leak in.
  for (const Case& c : cases) {
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.size;
    Rect r;
    ASSERT_TRUE(rt->WorldRect(r));
    EXPECT_NEAR(r.min.x, c.expected.min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, c.expected.min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, c.expected.max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, c.expected.max.y, 1e-3f);
  }
  // Scaling the parent about its centre (240, 400) scales the child with it.
  panel->transform.localScale = {0.5f, 0.5f, 1};
  // The panel's left edge was 200 from the centre and its bottom 300, so at half scale its corner
  // is (240 - 100, 400 - 150) = (140, 250). The 100 x 100 child shrinks to 50 x 50 and ends at
  // (190, 300).
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->anchoredPosition = {0, 0};
  rt->sizeDelta = {100, 100};
  Rect r;
  ASSERT_TRUE(rt->WorldRect(r));
  EXPECT_NEAR(r.min.x, 140, 1e-3f);
  EXPECT_NEAR(r.min.y, 250, 1e-3f);
  EXPECT_NEAR(r.max.x, 190, 1e-3f);
  EXPECT_NEAR(r.max.y, 300, 1e-3f);
}

// A bar 200 x 40 turned about its left end at (240, 400), with a 40 x 40 tip
// square just beyond its right end: the bar, its child and a tap on the tip
// follow the turn; the place the bar had before turning no longer hits it.
TEST_F(UITest, RotationTurnsRectanglesAndChildrenAboutThePivotForHitsAndGeometry) {
  std::vector<std::string> log;
  Button* bar = ButtonAt("Bar", nullptr, {240, 400}, {200, 40}, log);
  RectTransform* barRect = bar->GetComponent<RectTransform>();
  // Changing the pivot alone leaves the anchored position at (240, 400), so that point becomes the
  // bar's left end and the bar now spans x 240..440.
  barRect->pivot = {0, 0.5f};
  Button* tip = ButtonAt("Tip", &bar->gameObject()->transform, {0, 0}, {40, 40}, log);
  // Replaces the placement from ButtonAt: anchored to the middle of the bar's right end, with its
  // centre 20 beyond it. That is 200 + 20 = 220 from the turning point, the distance used for
  // onTip below.
  tip->GetComponent<RectTransform>()->Place({1, 0.5f}, {20, 0}, {40, 40});
  const Vec2 pivot{240, 400};
  // 270 and -90 degrees must give the same result, and 45 catches code that handles just quarter
  // turns. At each angle the tip's centre stays on the 480 x 800 screen, for example (20, 400) at
  // 180.
  struct Case {
    float degrees;
    Vec2 direction;  // where the bar points
  } cases[] = {{0, {1, 0}}, {90, {0, 1}}, {180, {-1, 0}}, {270, {0, -1}}, {45, {std::sqrt(0.5f), std::sqrt(0.5f)}}, {-90, {0, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    bar->transform()->SetLocalEulerAngles({0, 0, c.degrees});
    Vec2 alongBar = pivot + c.direction * 100, onTip = pivot + c.direction * 220;
    EXPECT_TRUE(bar->GetComponent<Image>()->Raycast(alongBar));
    // 205 is past the bar's end at 200 but within the tip, so the bar's own image must not answer
    // for its child's area.
    EXPECT_FALSE(bar->GetComponent<Image>()->Raycast(pivot + c.direction * 205));
    EXPECT_TRUE(tip->GetComponent<Image>()->Raycast(onTip));
    // At 0 degrees this point lies on the bar itself, so the check for the old place makes sense
    // for turned bars alone.
    if (c.degrees != 0) {
      EXPECT_FALSE(bar->GetComponent<Image>()->Raycast(pivot + Vec2{100, 0}));
    }
    log.clear();
    Tap(onTip);
    EXPECT_EQ(log, std::vector<std::string>{"Tip"});
    // The vertices the renderer draws: the tip's centre and corners turned with it.
    UIFrame frame;
    ASSERT_TRUE(ComputeUIFrame(tip->gameObject(), frame));
    std::vector<UIVertex> quad;
    // The quad is built from the frame's rectangle first and turned afterwards; without
    // TurnGeometry the corners would fail the checks below at 45 degrees.
    BuildImageGeometry(*tip->GetComponent<Image>(), frame.world(), {1, 1, 1, 1}, quad);
    TurnGeometry(frame, quad);
    // Two triangles of three vertices each.
    ASSERT_EQ(quad.size(), 6u);
    Vec2 normal{-c.direction.y, c.direction.x};
    for (const UIVertex& v : quad) {
      Vec2 d = v.position - onTip;
      // Each corner of the 40 x 40 tip lies 20 from its centre both along and across the bar. The
      // absolute value is taken because corners fall on either side.
      EXPECT_NEAR(std::fabs(d.x * c.direction.x + d.y * c.direction.y), 20, 0.01f);
      EXPECT_NEAR(std::fabs(d.x * normal.x + d.y * normal.y), 20, 0.01f);
    }
  }
  // Angles about x and y do not turn a flat rectangle.
  bar->transform()->SetLocalEulerAngles({0, 180, 0});
  // The z angle is 0 again here, so the bar should point right. Had the 180 about y been applied,
  // it would point left and this point would miss.
  EXPECT_TRUE(bar->GetComponent<Image>()->Raycast(pivot + Vec2{100, 0}));
  // A turned slider reads its value along its own length.
  bar->transform()->SetLocalEulerAngles({0, 0, 90});
  UIFrame frame;
  ASSERT_TRUE(ComputeUIFrame(bar->gameObject(), frame));
  // ToLayout undoes the turn: 50 upwards on the screen is 50 along the bar's own x when it is
  // turned by 90. Taking a difference keeps the check independent of where layout x starts.
  EXPECT_NEAR(frame.ToLayout(pivot + Vec2{0, 50}).x - frame.ToLayout(pivot).x, 50, 1e-3f);
}

TEST_F(UITest, PointerGoesToTheTopmostTarget) {
  std::vector<std::string> log;
  Button* a = ButtonAt("A", nullptr, {200, 200}, {200, 200}, log);
  Button* b = ButtonAt("B", nullptr, {260, 260}, {200, 200}, log);  // later sibling: drawn over A
  // A covers 100..300 and B 160..360 on both axes, so 230 is in both, 120 is in A alone, and (450,
  // 700) is outside either.
  Vec2 overlap{230, 230}, onlyA{120, 120}, outside{450, 700};
  struct Case {
    const char* what;
    // The setups capture a and b by reference, so they act on the buttons the loop creates for the
    // current case, not on those that existed when the table was written.
    std::function<void()> setup;
    Vec2 at;
    std::vector<std::string> clicked;
  } cases[] = {
      {"later sibling wins", [] {}, overlap, {"B"}},
      {"only A under the pointer", [] {}, onlyA, {"A"}},
      {"nothing there", [] {}, outside, {}},
      {"B not a raycast target", [&] { b->GetComponent<Image>()->raycastTarget = false; }, overlap, {"A"}},
      {"B inactive", [&] { b->gameObject()->SetActive(false); }, overlap, {"A"}},
      {"B moved first in order", [&] { b->transform()->SetAsFirstSibling(); }, overlap, {"A"}},
      {"A on a higher canvas", [&] {
         // The canvas's sorting order outranks sibling order: A wins although B comes later on the
         // first canvas.
         GameObject* top = Create("Top");
         top->AddComponent<Canvas>()->sortingOrder = 5;
         a->transform()->SetParent(&top->transform, false);
       }, overlap, {"A"}},
      {"a plain image over B blocks it", [&] {
         // The cover spans 230..290, so the tap at (230, 230) lands exactly on its corner and the
         // case relies on that edge counting as inside. It has no button and is B's sibling, so
         // nothing is clicked.
         Box("cover", nullptr, {260, 260}, {60, 60})->AddComponent<Image>();
       }, overlap, {}},
      {"a child image of B passes the click up to B", [&] {
         // B's bottom-left corner is (160, 160), so the icon's centre is at (260, 260), right
         // under the tap.
         Box("icon", &b->gameObject()->transform, {100, 100}, {40, 40})->AddComponent<Image>();
       }, {260, 260}, {"B"}},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty engine. The canvas and both buttons must be made again before
    // the setup runs, because the old pointers no longer refer to objects of this scene.
    engine().ResetForTests();
    Screen::width = 480;
    Screen::height = 800;
    canvas = Create("Canvas")->AddComponent<Canvas>();
    log.clear();
    a = ButtonAt("A", nullptr, {200, 200}, {200, 200}, log);
    b = ButtonAt("B", nullptr, {260, 260}, {200, 200}, log);
    c.setup();
    Tap(c.at);
    EXPECT_EQ(log, c.clicked) << c.what;
  }
}

TEST_F(UITest, ClickNeedsReleaseOverThePressedButtonAndInteractable) {
  std::vector<std::string> log;
  Button* b = ButtonAt("B", nullptr, {100, 100}, {100, 100}, log);
  Input::PushPointerDown({100, 100});
  Frames(1);
  Frames(1);  // LateUpdate applies the pressed tint
  EXPECT_TRUE(b->pressed());
  EXPECT_EQ(b->GetComponent<Image>()->tint, b->pressedColor);
  // The move and the release are handled in one frame, at a point far outside the button's
  // 50..150.
  Input::PushPointerMove({300, 300});
  Input::PushPointerUp({300, 300});
  // One frame handles the release and a further one lets the tint follow, as with the press above.
  Frames(2);
  EXPECT_TRUE(log.empty()) << "released elsewhere";
  EXPECT_EQ(b->GetComponent<Image>()->tint, b->normalColor);
  b->interactable = false;
  Tap({100, 100});
  EXPECT_TRUE(log.empty()) << "not interactable";
  b->interactable = true;
  Tap({100, 100});
  EXPECT_EQ(log, std::vector<std::string>{"B"});
}

TEST_F(UITest, FillAmountGeometry) {
  const Rect r{{0, 0}, {200, 100}};  // not square: radial fill sweeps the normalised square
  struct Case {
    FillMethod method;
    // The meaning depends on the method: horizontal 0 starts at the left and 1 at the right,
    // vertical 0 at the bottom and 1 at the top, while radial 0 is the bottom, 1 the right and 2
    // the top.
    int origin;
    float amount;
    bool clockwise;
    // Equals the amount in each case, radial ones too, because the sweep runs in the normalised
    // square. At 0.125 from the top the edge reaches the corner (200, 100), a triangle of 100 x 50
    // / 2 = 2500 out of 20000. A true 45 degree line would stop at (150, 100) and give half that.
    float areaFraction;
    std::vector<Vec2> inside, outside;
  } cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, true, 0.25f, {{10, 50}, {45, 90}}, {{60, 50}, {190, 50}}},
      {FillMethod::Horizontal, 1, 0.25f, true, 0.25f, {{190, 50}}, {{140, 50}, {10, 50}}},
      {FillMethod::Vertical, 0, 0.4f, true, 0.4f, {{100, 10}, {100, 35}}, {{100, 45}, {100, 90}}},
      {FillMethod::Vertical, 1, 0.4f, true, 0.4f, {{100, 90}}, {{100, 50}, {100, 10}}},
      {FillMethod::Radial360, 2, 0.25f, true, 0.25f, {{150, 75}}, {{50, 75}, {150, 25}, {50, 25}}},  // top, clockwise
      {FillMethod::Radial360, 2, 0.25f, false, 0.25f, {{50, 75}}, {{150, 75}, {150, 25}}},
      {FillMethod::Radial360, 0, 0.5f, true, 0.5f, {{30, 50}, {50, 80}}, {{170, 50}, {150, 20}}},  // bottom: left half
      {FillMethod::Radial360, 2, 0.125f, true, 0.125f, {{120, 95}}, {{190, 60}, {80, 95}}},
      {FillMethod::Radial360, 1, 0.75f, true, 0.75f, {{150, 20}, {50, 20}, {50, 80}}, {{150, 80}}},  // right, clockwise
      {FillMethod::Radial360, 3, 0, true, 0, {}, {{100, 50}, {10, 50}}},
      {FillMethod::Radial360, 3, 1, true, 1, {{5, 5}, {195, 95}}, {}},
  };
  for (const Case& c : cases) {
    std::vector<UIVertex> v;
    BuildFillGeometry(r, c.method, c.origin, c.amount, c.clockwise, {1, 1, 1, 1}, v);
    std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin) +
                       " amount " + std::to_string(c.amount) + (c.clockwise ? " cw" : " ccw");
    // The area catches gaps and overlaps; the sample points catch a shape of the right size in the
    // wrong place.
    EXPECT_NEAR(Area(v) / (200 * 100), c.areaFraction, 1e-4f) << what;
    for (Vec2 p : c.inside) EXPECT_TRUE(Covers(v, p)) << what << " at " << p.x << "," << p.y;
    for (Vec2 p : c.outside) EXPECT_FALSE(Covers(v, p)) << what << " at " << p.x << "," << p.y;
    for (const UIVertex& vert : v) {  // uvs follow the positions (v = 0 at the top)
      EXPECT_NEAR(vert.uv.x, vert.position.x / 200, 1e-4f);
      EXPECT_NEAR(vert.uv.y, 1 - vert.position.y / 100, 1e-4f);
    }
  }
}

TEST_F(UITest, LabelRebuildsOnlyWhenItsLookChanges) {
  Label* l = Box("label", nullptr, {100, 100}, {200, 40})->AddComponent<Label>();
  l->text = "Score";
  EXPECT_TRUE(l->NeedsRebuild(1, 200));
  // Records the present look, scale and wrap width as built; later NeedsRebuild calls compare
  // against this.
  l->MarkBuilt(1, 200);
  EXPECT_FALSE(l->NeedsRebuild(1, 200));
  // Alpha fades and moves are applied when drawing: no new image.
  l->color.a = 0.3f;
  l->transform()->localPosition = {5, 5, 0};
  EXPECT_FALSE(l->NeedsRebuild(1, 200));
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"text", [&] { l->text = "Score!"; }},
      {"font", [&] { l->font = "cjk-jp"; }},
      {"size", [&] { l->fontSize = 30; }},
      {"colour", [&] { l->color = {1, 0, 0, 0.3f}; }},
      {"outline", [&] { l->outline = 2; }},
      {"gradient", [&] { l->gradient = true; }},
  };
  // Changes pile up on one label, so each case must end with MarkBuilt or the next would pass
  // because of the earlier change. The colour case keeps alpha at 0.3, so what it tests is the
  // change of red, green and blue.
  for (const Case& c : cases) {
    c.change();
    EXPECT_TRUE(l->NeedsRebuild(1, 200)) << c.what;
    l->MarkBuilt(1, 200);
  }
  // Both calls compare with the last build at (1, 200); asking does not record anything, so the
  // second is not affected by the first.
  EXPECT_TRUE(l->NeedsRebuild(2, 200)) << "canvas scale";
  EXPECT_TRUE(l->NeedsRebuild(1, 150)) << "wrap width";
  // One build at the start plus six from the cases; the NeedsRebuild calls do not count.
  EXPECT_EQ(l->rebuildCount(), 7);
}

TEST_F(UITest, SliderFollowsPressAndDragAndMovesItsFill) {
  GameObject* s = Box("slider", nullptr, {240, 400}, {200, 40});  // x 140..340
  s->AddComponent<Image>();
  Slider* slider = s->AddComponent<Slider>();
  GameObject* fill = Create("fill", &s->transform);
  // With the anchors spanning the whole slider, anchorMax.x can be read directly as the filled
  // fraction.
  fill->AddComponent<RectTransform>()->Stretch();
  slider->fillRect = fill->GetComponent<RectTransform>();
  std::vector<float> seen;
  slider->onValueChanged.push_back([&](float v) { seen.push_back(v); });
  // (190 - 140) / 200 = 0.25 of the slider's length.
  Input::PushPointerDown({190, 400});
  Frames(1);
  EXPECT_NEAR(slider->value, 0.25f, 1e-4f);
  Input::PushPointerMove({400, 400});  // past the end: clamped
  Frames(1);
  EXPECT_NEAR(slider->value, 1.0f, 1e-4f);
  Input::PushPointerMove({290, 400});
  Input::PushPointerUp({290, 400});
  Frames(1);
  EXPECT_NEAR(slider->value, 0.75f, 1e-4f);
  // One call each for 0.25, 1 and 0.75: the release at the same place as the last move adds none.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_NEAR(fill->GetComponent<RectTransform>()->anchorMax.x, 0.75f, 1e-4f);
  slider->wholeNumbers = true;
  // The range is widened before the value is set, since 2.6 lies beyond the 0 to 1 used so far; it
  // then rounds to 3.
  slider->maxValue = 4;
  slider->SetValue(2.6f);
  EXPECT_EQ(slider->value, 3.0f);
}

TEST_F(UITest, TouchAreaReportsDownHeldAndUpInScreenPixels) {
  Screen::width = 960;  // canvas scale 2
  Screen::height = 1600;
  std::vector<std::string> log;
  Button* b = ButtonAt("B", nullptr, {100, 100}, {80, 80}, log);
  GameObject* area = Create("touch", &canvas->gameObject()->transform);
  area->AddComponent<RectTransform>()->Stretch();
  TouchArea* t = area->AddComponent<TouchArea>();
  area->transform.SetAsFirstSibling();  // behind the button
  std::vector<std::string> events;
  t->onPointerDown.push_back([&](const PointerData& p) { events.push_back("down " + std::to_string(int(p.screenPosition.x))); });
  t->onPointerHeld.push_back([&](const PointerData&) { events.push_back("held"); });
  t->onPointerUp.push_back([&](const PointerData& p) { events.push_back("up " + std::to_string(int(p.screenPosition.y))); });
  // In canvas units this is (350, 450), well away from the button at 60..140, so the area behind
  // it gets the press.
  Input::PushPointerDown({700, 900});
  Frames(1);
  EXPECT_TRUE(t->isPressed());
  Input::PushPointerMove({710, 1000});
  Frames(2);
  // The release differs from the last move so that the log shows whose position is reported: 1100,
  // not 1000. In pixels, too: canvas units would give 550.
  Input::PushPointerUp({720, 1100});
  Frames(1);
  // Four frames run from press to release and yield three held events; the move adds no event of
  // its own.
  EXPECT_EQ(events, (std::vector<std::string>{"down 700", "held", "held", "held", "up 1100"}));
  EXPECT_FALSE(t->isPressed());
  Tap({200, 200});  // canvas (100, 100): the button, not the area
  EXPECT_EQ(log, std::vector<std::string>{"B"});
  EXPECT_EQ(events.size(), 5u);
  (void)b;
}

TEST_F(UITest, ScrollListDragsSpringsBackAndDecelerates) {
  GameObject* view = Box("view", nullptr, {240, 400}, {200, 300});  // y 250..550
  view->AddComponent<Image>();
  ScrollRect* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = Create("content", &view->transform);
  RectTransform* crt = content->AddComponent<RectTransform>();
  // Anchors and pivot on the view's top edge make an anchored y of 0 the start of the list;
  // scrolling on raises it and pulling past the top makes it negative.
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, 0};
  LayoutGroup* layout = content->AddComponent<LayoutGroup>();
  layout->fitContent = true;
  layout->spacing = 10;
  std::vector<std::string> log;
  for (int i = 0; i < 10; ++i) {
    Button* row = ButtonAt(("row" + std::to_string(i)).c_str(), &content->transform, {0, 0}, {100, 50}, log);
    // The layout uses this height in place of the 50 given to the button, hence the 90 in the sum
    // below.
    row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 90;
  }
  scroll->content = crt;
  Frames(2);
  EXPECT_NEAR(crt->sizeDelta.y, 10 * 90 + 9 * 10, 1e-3f);
  // Pull down past the top: the list follows less than the finger, then springs back.
  Input::PushPointerDown({240, 400});
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    Input::PushPointerMove({240, 400 - 20.0f * i});
    Frames(1);
  }
  float pulled = crt->anchoredPosition.y;
  EXPECT_LT(pulled, 0);
  // The finger travels 10 x 20 = 200 downwards, so a list that followed it fully would be at -200.
  EXPECT_GT(pulled, -200);
  Input::PushPointerUp({240, 200});
  Run(2.0);
  EXPECT_NEAR(crt->anchoredPosition.y, 0, 0.5f);
  EXPECT_TRUE(log.empty()) << "a drag is not a click";
  // A quick upward throw keeps moving after release, slows down and stops.
  Input::PushPointerDown({240, 300});
  Frames(1);
  for (int i = 1; i <= 4; ++i) {
    Input::PushPointerMove({240, 300 + 25.0f * i});
    Frames(1);
  }
  Input::PushPointerUp({240, 400});
  Frames(1);
  float released = crt->anchoredPosition.y;
  Run(0.5);
  float later = crt->anchoredPosition.y;
  EXPECT_GT(later, released + 20);
  Run(5);
  EXPECT_NEAR(scroll->velocity().y, 0, 1e-3f);
  // The content is 990 high in a view of 300, so its end is at 690; the bound of 700.5 leaves
  // about ten units of slack.
  EXPECT_LE(crt->anchoredPosition.y, 1000 - 300 + 0.5f) << "never rests past the end";
  // A tap on a row still clicks it.
  Tap({240, 500});
  // Checks the count and not a name, because the row under y = 500 depends on where the throw came
  // to rest. A single entry also shows that the throw itself clicked nothing.
  EXPECT_EQ(log.size(), 1u);
}

namespace {
// The lambda handed to SetSource captures nothing, so the flag it reads has to live outside the
// test body.
bool gRightToLeft = false;
}

// A sideways list read right to left starts at the right, follows the finger
// and the wheel the same way as drawn, and springs back to its start; read left
// to right, the same from the left. The wheel never takes it past its ends.
TEST_F(UITest, SidewaysListFollowsTheFingerAndTheWheelInEitherReadingDirection) {
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    gRightToLeft = rtl;
    ReadingDirection::SetSource([] { return gRightToLeft; });
    GameObject* view = Box(rtl ? "viewR" : "viewL", nullptr, {240, 400}, {200, 60});  // x 140..340
    view->AddComponent<Image>();
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    GameObject* content = Create("content", &view->transform);
    RectTransform* crt = content->AddComponent<RectTransform>();
    crt->Place({0, 0.5f}, {0, 0}, {200, 50}, {0, 0.5f});
    LayoutGroup* row = content->AddComponent<LayoutGroup>();
    row->vertical = false;
    row->stretchChildren = false;
    // Cells keep their own width of 50, and the content grows to 10 x 50 = 500.
    row->fitContent = true;
    std::vector<std::string> log;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 10; ++i)
      cells.push_back(ButtonAt(("cell" + std::to_string(i)).c_str(), &content->transform, {0, 0}, {50, 50}, log)
                          ->gameObject()->GetComponent<RectTransform>());
    scroll->content = crt;
    Frames(2);
    // Measures the first cell in the world and not the content's offset, so the same expectations
    // serve both reading directions.
    auto first = [&] {
      Rect r;
      EXPECT_TRUE(cells[0]->WorldRect(r));
      return r;
    };
    // Half a cell in from the starting edge: 315 right to left, 165 left to right.
    const float start = rtl ? 340 - 25 : 140 + 25;
    EXPECT_NEAR(first().center().x, start, 0.5f) << "the first cell at the reading start";
    // Dragging towards the end (to the left when reading left to right) moves the cells with the finger.
    const float towardsEnd = rtl ? 1.0f : -1.0f;
    Input::PushPointerDown({240, 400});
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
      Input::PushPointerMove({240 + towardsEnd * 20.0f * static_cast<float>(i), 400});
      Frames(1);
    }
    // The first step (past the drag threshold) starts the drag; the four after it move the list.
    EXPECT_NEAR(first().center().x, start + towardsEnd * 80, 1.0f);
    Input::PushPointerUp({240 + towardsEnd * 100, 400});
    Frames(1);
    // Position 0 is the reading start in both directions, so the cell must be back at 315 or 165,
    // whatever the drag left behind.
    scroll->SetNormalizedPosition(0);
    EXPECT_NEAR(first().center().x, start, 0.5f);
    // Pulled back past the start, it springs back.
    Input::PushPointerDown({240, 400});
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
      // The sign is reversed from the first drag, so the finger now pulls away from the end.
      Input::PushPointerMove({240 - towardsEnd * 20.0f * static_cast<float>(i), 400});
      Frames(1);
    }
    Input::PushPointerUp({240 - towardsEnd * 100, 400});
    Run(2.0);
    EXPECT_NEAR(first().center().x, start, 0.5f);
    // A wheel turn towards the player goes on towards the end; many come to rest at the end.
    Input::PushWheel({240, 400}, {0, -1});
    Frames(1);
    EXPECT_NEAR(first().center().x, start + towardsEnd * scroll->wheelStep, 0.5f);
    EXPECT_GT(scroll->normalizedPosition(), 0.1f);
    for (int i = 0; i < 20; ++i) {
      Input::PushWheel({240, 400}, {0, -1});
      Frames(1);
    }
    EXPECT_NEAR(scroll->normalizedPosition(), 1, 1e-3f);
    // The travel is 500 - 200 = 300, which puts the first cell at 615 right to left or at -135
    // left to right, outside the view.
    EXPECT_NEAR(first().center().x, start + towardsEnd * 300, 0.5f) << "ten cells of 50 in a view of 200";
    EXPECT_TRUE(log.empty());
    // The next pass puts its view in the same place on the same canvas. Hiding this one keeps it
    // from taking input, and its buttons still refer to a log that ends with this pass.
    view->SetActive(false);
  }
  // The source is static, so it is cleared to keep later tests from reading this file's flag.
  ReadingDirection::SetSource(nullptr);
}
