// The icon atlas: pickups, power-ups, flags, avatar and UI pieces drawn by code
// on first request and kept for the process, so GetIcon's pointers stay valid.
#include "art/icons.h"

#include <map>
#include <memory>

#include "art/icons_flags.h"
#include "platform/ui/icons_canvas.h"

namespace art {

namespace {

using namespace zv::icons;
using zv::Color;
using zv::Sprite;
using zv::Vec2;

const Color kWhite = Color::Hex(0xFFFFFF);
const Color kInk = Color::Hex(0x14213D);  // the dark outline of counters and icons
const Color kGold = Color::Hex(0xFFC83D), kGoldRim = Color::Hex(0xC98A12);
const Color kCyan = Color::Hex(0x38D6F5);
const Color kMagenta = Color::Hex(0xFF4FA3);
const Color kRed = Color::Hex(0xE8413C);
const Color kGrey = Color::Hex(0xC7CCD2);
// The alpha of 0.92 lets a little of the background through; Panel raises it to 1 for the solid
// variant.
const Color kPanel = Color::Hex(0x1F3A68, 0.92f), kPanelRim = Color::Hex(0x4F7BC4);
// The middle of a 128 x 128 canvas, and the pivot of most rotations here. The 64 x 64 recipes must
// not use it, as it is their bottom right corner; they centre on {32, 32}.
constexpr Vec2 kMid{64, 64};

void Coin(Canvas& c) {
  c.Fill(Circle(kMid, 58), kGoldRim);
  // The gradient runs from y 16 to y 112, which is the top and bottom of the disc: 64 - 48 and 64
  // + 48.
  c.FillGradient(Circle(kMid, 48), Lighter(kGold, 0.35f), kGold, 16, 112);
  c.Fill(Ring(kMid, 40, 3), Darker(kGold, 0.12f));
  // An embossed star and a highlight.
  c.Fill(Star({64, 66}, 24, 10, 5), kGoldRim);
  // The lighter star is smaller and sits 2 units higher than the dark one, so a dark edge stays
  // visible, widest below.
  c.Fill(Star({64, 64}, 22, 9, 5), Lighter(kGold, 0.25f));
  // HalfPlane keeps the side its normal points away from, here the upper left, so the white ring
  // is cut down to an arc of light.
  c.Fill(Intersect(Ring(kMid, 52, 4), HalfPlane({64, 44}, {0.7f, 1})), Color{1, 1, 1, 0.55f});
}

void Key(Canvas& c) {
  Sdf head = Ring({40, 64}, 20, 12);
  // The shaft starts at x 58, inside the band of the head's ring (54 to 66 on that side), so the
  // two join and the hole stays open.
  Sdf shaft = Capsule({58, 64}, {112, 64}, 6);
  Sdf teeth = Union(Box({96, 76}, {5, 9}, 2), Box({108, 74}, {4, 7}, 2));
  // The key is laid out level, which keeps the coordinates simple, and then turned as one shape.
  // The highlight below needs the same pivot and angle to stay on the shaft.
  Sdf key = Rotated(Union(head, Union(shaft, teeth)), kMid, -40);
  c.FillOutlined(key, kCyan, Darker(kCyan, 0.55f), 4);
  c.Fill(Rotated(Capsule({62, 60}, {108, 60}, 1.5f), kMid, -40), Lighter(kCyan, 0.6f));
}

void Sneakers(Canvas& c) {
  Sdf upper = Union(Box({52, 62}, {26, 22}, 14), Box({78, 76}, {34, 12}, 10));
  Sdf sole = Box({66, 94}, {48, 8}, 7);
  c.FillOutlined(Union(upper, sole), kRed, kInk, 4);
  // The sole was part of the outlined union, so the ink line runs round the whole shoe; painting
  // it again in white changes its colour without adding a line between sole and upper.
  c.Fill(sole, kWhite);
  for (int i = 0; i < 3; ++i) c.Fill(Capsule({58.0f + i * 10, 58}, {66.0f + i * 10, 66}, 2.5f), kWhite);
  // Speed wings at the heel.
  c.Fill(Capsule({6, 44}, {26, 48}, 3), kCyan);
  c.Fill(Capsule({4, 58}, {24, 60}, 3), kCyan);
  c.Fill(Capsule({8, 72}, {24, 72}, 3), kCyan);
}

// A U with its opening at the top. Ring takes the middle radius and the full thickness: 33 and 24
// give a band from 21 to 45, which on the left is x 19 to 43, exactly the leg centred on 31 with
// half width 12. Change the ring and the legs together, or a step appears at y 60.
void Magnet(Canvas& c) {
  Vec2 centre{64, 60};
  Sdf arc = Intersect(Ring(centre, 33, 24), HalfPlane(centre, {0, -1}));
  Sdf legs = Union(Box({31, 38}, {12, 24}), Box({97, 38}, {12, 24}));
  Sdf magnet = Union(arc, legs);
  c.FillOutlined(magnet, kRed, kInk, 4);
  c.Fill(Union(Box({31, 22}, {12, 8}), Box({97, 22}, {12, 8})), kGrey);
  c.Fill(Intersect(Ring(centre, 38, 4), HalfPlane(centre, {0, -1})), Lighter(kRed, 0.4f));
}

void Jetpack(Canvas& c) {
  const Color tank = Color::Hex(0x5A6E8C);
  Sdf tanks = Union(Box({44, 54}, {16, 36}, 14), Box({84, 54}, {16, 36}, 14));
  Sdf flames = Union(Polygon({{32, 92}, {56, 92}, {44, 124}}), Polygon({{72, 92}, {96, 92}, {84, 124}}));
  // The flames are layered from the outside in: the orange triangles, grown by 2, leave a rim
  // round the smaller yellow ones painted next.
  c.Fill(Grow(flames, 2), Color::Hex(0xFF7B1C));
  c.Fill(Union(Polygon({{38, 92}, {50, 92}, {44, 112}}), Polygon({{78, 92}, {90, 92}, {84, 112}})), Color::Hex(0xFFE066));
  c.FillOutlined(tanks, tank, kInk, 4);
  c.Fill(Box({64, 50}, {10, 14}, 3), kRed);
  c.Fill(Union(Box({44, 28}, {12, 5}, 2), Box({84, 28}, {12, 5}, 2)), kGrey);
  c.Fill(Union(Capsule({36, 40}, {36, 78}, 2.5f), Capsule({76, 40}, {76, 78}, 2.5f)), Lighter(tank, 0.45f));
}

// "x2" in thick strokes.
void Multiplier(Canvas& c) {
  const Color badge = Color::Hex(0x7A4FE0);
  c.FillOutlined(Circle(kMid, 52), badge, kInk, 4);
  Sdf x = Union(Capsule({28, 48}, {52, 84}, 6), Capsule({52, 48}, {28, 84}, 6));
  // The digit is built from four pieces: the top of a ring above y 58, the ring's right side, a
  // diagonal that starts near the ring's middle line at {93, 62}, and the base stroke. They become
  // one shape before painting, so the ink border follows the outside of the digit and does not
  // cross its joints.
  Sdf two = Intersect(Ring({82, 54}, 13, 11), HalfPlane({82, 58}, {0, 1}));
  two = Union(two, Intersect(Ring({82, 54}, 13, 11), HalfPlane({82, 54}, {-1, -0.2f})));
  two = Union(two, Capsule({93, 62}, {70, 86}, 5.5f));
  two = Union(two, Capsule({70, 86}, {98, 86}, 5.5f));
  c.Fill(Grow(Union(x, two), 3), kInk);
  c.Fill(Union(x, two), kWhite);
}

void Hoverbike(Canvas& c) {
  const Color body = Color::Hex(0x3CC46B);
  // The glow is painted first so that the bike and its pads cover it. The colour is kCyan with its
  // own alpha, spelled out channel by channel.
  c.Fill(Ellipse({64, 104}, 50, 10), Color{kCyan.r, kCyan.g, kCyan.b, 0.55f});
  Sdf frame = Union(Box({64, 72}, {46, 14}, 12), Polygon({{92, 60}, {118, 54}, {112, 76}, {92, 82}}));
  Sdf pads = Union(Box({34, 92}, {16, 5}, 4), Box({94, 92}, {16, 5}, 4));
  c.FillOutlined(Union(frame, pads), body, kInk, 4);
  c.Fill(pads, kCyan);
  c.Fill(Box({50, 56}, {18, 6}, 5), kInk);                            // seat
  c.Fill(Capsule({96, 58}, {104, 36}, 3.5f), kInk);                   // handlebar
  c.Fill(Capsule({30, 70}, {84, 70}, 2.5f), Lighter(body, 0.5f));
}

void Balloon(Canvas& c) {
  const Color red = Color::Hex(0xFF5A5F);
  // The string goes down before the balloon, so the knot, which spans y 88 to 96, hides the
  // string's start at y 92.
  c.Fill(Union(Capsule({64, 92}, {58, 104}, 1.5f), Union(Capsule({58, 104}, {68, 114}, 1.5f), Capsule({68, 114}, {62, 124}, 1.5f))), kInk);
  c.FillOutlined(Union(Ellipse({64, 50}, 36, 42), Polygon({{58, 96}, {70, 96}, {64, 88}})), red, kInk, 4);
  c.Fill(Ellipse({50, 34}, 8, 13), Color{1, 1, 1, 0.6f});
}

void Trampoline(Canvas& c) {
  const Color frame = Color::Hex(0x5A6E8C), mat = Color::Hex(0x2F80ED);
  // The legs come before the bed, whose ellipse reaches down to y 86 in the middle and covers
  // their upper ends.
  c.Fill(Union(Capsule({28, 74}, {20, 112}, 5), Capsule({100, 74}, {108, 112}, 5)), frame);
  c.Fill(Capsule({64, 80}, {64, 112}, 5), frame);
  c.FillOutlined(Ellipse({64, 66}, 54, 20), frame, kInk, 4);
  c.Fill(Ellipse({64, 64}, 44, 13), mat);
  // Bounce arrow above.
  c.Fill(Union(Capsule({64, 44}, {64, 16}, 5), Union(Capsule({64, 12}, {52, 26}, 5), Capsule({64, 12}, {76, 26}, 5))), kGold);
}

// Draws the mark round `centre`; `s` scales the offsets, radii and stroke widths, but the ink
// border stays 2.5 wide at any scale. MysteryBox passes 1.7 at {64, 58}, which puts the dot at y
// 58 + 19 * 1.7 = 90.3, still inside the box's gold frame.
void QuestionMark(Canvas& c, Vec2 centre, float s, Color color) {
  // The plane's normal is horizontal, so the y of its point has no effect and is left at 0.
  Sdf hook = Intersect(Ring({centre.x, centre.y - 10 * s}, 11 * s, 7 * s), HalfPlane({centre.x - 11 * s, 0}, {-1, 0}));
  hook = Union(hook, Capsule({centre.x + 6 * s, centre.y - 3 * s}, {centre.x, centre.y + 4 * s}, 3.5f * s));
  hook = Union(hook, Capsule({centre.x, centre.y + 4 * s}, {centre.x, centre.y + 8 * s}, 3.5f * s));
  hook = Union(hook, Circle({centre.x, centre.y + 19 * s}, 4.5f * s));
  c.Fill(Grow(hook, 2.5f), kInk);
  c.Fill(hook, color);
}

void MysteryBox(Canvas& c) {
  const Color box = Color::Hex(0x7A4FE0);
  c.FillOutlined(Box(kMid, {48, 48}, 10), box, kInk, 4);
  c.Fill(Subtract(Box(kMid, {48, 48}, 10), Box(kMid, {40, 40}, 6)), kGold);
  // The two ribbons are filled as one union. Painted one after the other, the half transparent
  // gold would blend twice where they cross and leave a brighter square.
  c.Fill(Union(Box({64, 64}, {4, 48}), Box({64, 64}, {48, 4})), Color{kGold.r, kGold.g, kGold.b, 0.5f});
  QuestionMark(c, {64, 58}, 1.7f, kWhite);
}

void Hoverboard(Canvas& c) {
  Sdf board = Rotated(Box(kMid, {54, 16}, 16), kMid, -25);
  c.Fill(Rotated(Ellipse({64, 96}, 50, 8), kMid, -25), Color{kCyan.r, kCyan.g, kCyan.b, 0.45f});
  c.FillOutlined(board, kMagenta, kInk, 4);
  // The stripe's half length of 60 exceeds the board's 54, and the intersection trims it to the
  // rounded ends. Stripes and board share pivot and angle, so they stay aligned.
  c.Fill(Intersect(board, Rotated(Box({64, 64}, {60, 4}), kMid, -25)), kWhite);
  c.Fill(Intersect(board, Rotated(Box({42, 64}, {4, 20}), kMid, -25)), kGold);
  c.Fill(Intersect(board, Rotated(Box({86, 64}, {4, 20}), kMid, -25)), kGold);
}

void HeadStart(Canvas& c) {
  const Color green = Color::Hex(0x3CC46B);
  c.FillOutlined(Circle(kMid, 52), green, kInk, 4);
  // `y` is the height of the tip; the arms end 20 units lower, so the chevron points up. The calls
  // with 32 and 62 stack two of them 30 units apart.
  auto chevron = [](float y) { return Union(Capsule({38, y + 20}, {64, y}, 8), Capsule({64, y}, {90, y + 20}, 8)); };
  Sdf arrows = Union(chevron(32), chevron(62));
  c.Fill(Grow(arrows, 2.5f), Darker(green, 0.5f));
  c.Fill(arrows, kWhite);
}

void ScoreBooster(Canvas& c) {
  const Color orange = Color::Hex(0xFF9A2E);
  c.FillOutlined(Circle(kMid, 52), orange, kInk, 4);
  c.Fill(Grow(Star({64, 68}, 34, 15, 5), 3), kInk);
  c.Fill(Star({64, 68}, 34, 15, 5), kGold);
  Sdf plus = Union(Capsule({96, 18}, {96, 42}, 5), Capsule({84, 30}, {108, 30}, 5));
  // The plus reaches past the edge of the badge, so it needs an ink border of its own to stand out
  // on any background.
  c.Fill(Grow(plus, 2.5f), kInk);
  c.Fill(plus, kWhite);
}

void Avatar(Canvas& c) {
  const Color back = Color::Hex(0x5A6E8C), person = Color::Hex(0xC7CCD2);
  Sdf disc = Circle(kMid, 60);
  c.Fill(disc, back);
  c.Fill(Circle({64, 50}, 22), person);
  // The shoulders' ellipse runs down to y 156, beyond the canvas; intersecting it with the disc
  // keeps the icon round.
  c.Fill(Intersect(disc, Ellipse({64, 118}, 44, 38)), person);
}

// "avatar:SKIN:SHIRT:HAIR" (six hex digits each): the person icon in those
// colours, with a cap of hair. False for a name that does not parse.
bool DrawColouredAvatar(const std::string& name, Canvas& c) {
  // The length is 7 for "avatar:" plus three groups of 6 digits and two colons, 27 in all, with
  // the colons at 13 and 20. The prefix itself is not tested here; GetIcon has done that before
  // the call.
  if (name.size() != 27 || name[13] != ':' || name[20] != ':') return false;
  Color col[3];
  for (int k = 0; k < 3; ++k) {
    int value = 0;
    // Group k begins at 7 + 7 * k, since six digits and a colon make a step of 7: the digits are
    // at 7 to 12, 14 to 19 and 21 to 26.
    for (size_t i = 7 + 7 * k; i < 13 + 7 * static_cast<size_t>(k); ++i) {
      const char h = name[i];
      const int digit = h >= '0' && h <= '9'   ? h - '0'
                        : h >= 'A' && h <= 'F' ? h - 'A' + 10
                        : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                               : -1;
      // Parsing ends before the first Fill, so a rejected name leaves the canvas untouched.
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    col[k] = Color::Hex(value);
  }
  Sdf disc = Circle(kMid, 60);
  c.Fill(disc, Color::Hex(0x5A6E8C));
  // The order matters here, unlike in the one-coloured Avatar: shirt first, then the head over its
  // collar, then the hair over the head.
  c.Fill(Intersect(disc, Ellipse({64, 118}, 44, 38)), col[1]);
  c.Fill(Circle({64, 50}, 22), col[0]);
  // The hair's circle is 1 unit larger than the head, so no line of skin shows above it; the box
  // limits the cap to heights above y 44.
  c.Fill(Intersect(Circle({64, 50}, 23), Box({64, 34}, {26, 10}, 4)), col[2]);
  return true;
}

void Pause(Canvas& c) {
  Sdf bars = Union(Box({44, 64}, {12, 40}, 6), Box({84, 64}, {12, 40}, 6));
  c.FillOutlined(bars, kWhite, kInk, 4);
}

void Play(Canvas& c) {
  // The sides move 4 units in and then 6 out, which leaves them 2 units outside the triangle
  // given.
  Sdf tri = Grow(Polygon({{40, 26}, {102, 64}, {40, 102}}), -4);
  c.FillOutlined(Grow(tri, 6), kWhite, kInk, 4);
}

// Points left at no rotation; the tip is the point farthest from the centre, so a
// turned arrow shows its direction at a glance.
void Arrow(Canvas& c) {
  Sdf head = Polygon({{14, 64}, {64, 22}, {64, 106}});
  Sdf shaft = Box({82, 64}, {20, 15}, 4);
  c.FillOutlined(Union(head, shaft), kWhite, kInk, 4);
}

void Home(Canvas& c) {
  Sdf roof = Grow(Polygon({{64, 14}, {116, 60}, {12, 60}}), 2);
  Sdf house = Union(roof, Box({64, 84}, {36, 30}, 4));
  Sdf door = Box({64, 98}, {10, 16}, 3);
  // The door is cut out rather than painted, so the background shows through it. Its lower edge is
  // at y 114 like that of the house, which leaves the doorway open at the bottom.
  c.FillOutlined(Subtract(house, door), kWhite, kInk, 4);
}

void Settings(Canvas& c) {
  Sdf gear = Circle(kMid, 38);
  // Eight teeth at steps of 45 degrees close the circle. The first spans y 6 to 34 and the disc
  // begins at y 26, so the teeth are rooted 8 units deep.
  for (int i = 0; i < 8; ++i) gear = Union(gear, Rotated(Box({64, 20}, {9, 14}, 3), kMid, 45.0f * i));
  c.FillOutlined(Subtract(gear, Circle(kMid, 16)), kWhite, kInk, 4);
}

void Close(Canvas& c) {
  Sdf x = Union(Capsule({30, 30}, {98, 98}, 10), Capsule({98, 30}, {30, 98}, 10));
  c.FillOutlined(x, kWhite, kInk, 4);
}

// 64 x 64, corners of radius 16, a 3 px lighter rim; the solid one hides what
// lies under it (a notice over a page's labels).
void Panel(Canvas& c, bool solid) {
  Sdf outer = Box({32, 32}, {32, 32}, 16);
  Sdf inner = Grow(outer, -3);
  // The rim is painted as a frame and not as a full shape under the fill, because the see-through
  // fill would let its colour shine through. The corner radius of 16 stays within kIconSliceBorder
  // (20), so 9-slice scaling does not distort the corners.
  c.Fill(Subtract(outer, inner), kPanelRim);
  Color fill = kPanel;
  if (solid) fill.a = 1;
  c.Fill(inner, fill);
}

void Button(Canvas& c, Color colour) {
  Sdf outer = Box({32, 32}, {32, 32}, 16);
  c.Fill(outer, Darker(colour, 0.35f));                                  // the pressed-edge shadow
  // This face covers x 2 to 62 and y 2 to 56, which leaves 2 pixels of the dark shape at the top
  // and sides and 8 at the bottom.
  c.FillGradient(Box({32, 29}, {30, 27}, 14), Lighter(colour, 0.25f), colour, 2, 40);
  // The gloss lies at y 9 to 15, inside the top slice border of 20 pixels, so it keeps its
  // thickness when the button is stretched.
  c.Fill(Box({32, 12}, {20, 3}, 3), Color{1, 1, 1, 0.35f});               // gloss
}

// The game's own icon (shared pictures, reminders): a road of three lanes
// running to the horizon under an evening sky, a coin above it and a
// hoverboard across the front, on a rounded tile.
void AppIcon(Canvas& c) {
  Sdf tile = Box(kMid, {62, 62}, 26);
  c.FillGradient(tile, Color::Hex(0x1F3A68), Color::Hex(0xFF9A6B), 2, 100);
  Sdf road = Intersect(tile, Polygon({{50, 58}, {78, 58}, {126, 126}, {2, 126}}));
  c.Fill(road, Color::Hex(0x3B4252));
  // The two lines spread with the road and split it into lanes of nearly equal width: at y 62 the
  // road runs from about 47 to 81 and the lines are at 59 and 69; at y 122 it runs from about 5 to
  // 123 and they are at 42 and 86.
  for (float x : {-1.0f, 1.0f}) c.Fill(Intersect(tile, Capsule({64 + x * 5, 62}, {64 + x * 22, 122}, 1.6f)), kWhite);
  c.Fill(Intersect(tile, Box({64, 58}, {64, 1.5f})), Color::Hex(0xFFD9A0));
  c.Fill(Circle({64, 34}, 19), kGoldRim);
  c.Fill(Circle({64, 34}, 15), kGold);
  c.Fill(Star({64, 35}, 9, 4, 5), Lighter(kGold, 0.35f));
  // Board and highlight turn round the board's own centre, {64, 100}, not round kMid.
  c.FillOutlined(Rotated(Box({64, 100}, {34, 7}, 7), {64, 100}, -8), kMagenta, kInk, 3);
  c.Fill(Rotated(Capsule({40, 97}, {84, 97}, 1.5f), {64, 100}, -8), Lighter(kMagenta, 0.5f));
}

// The rate, share and invite buttons of the menu.
void RateStar(Canvas& c) {
  c.FillOutlined(Star({64, 68}, 54, 24, 5), kGold, kGoldRim, 4);
  c.Fill(Star({64, 66}, 30, 13, 5), Lighter(kGold, 0.35f));
}

void Share(Canvas& c) {
  const Vec2 a{36, 64}, b{92, 32}, d{92, 96};
  // The links come first, so the three discs cover their ends.
  c.Fill(Union(Capsule(a, b, 6), Capsule(a, d, 6)), kWhite);
  for (Vec2 p : {a, b, d}) c.FillOutlined(Circle(p, 17), kCyan, kInk, 3);
}

void Invite(Canvas& c) {
  c.FillOutlined(Union(Circle({52, 46}, 22), Intersect(Circle({52, 118}, 44), HalfPlane({52, 110}, {0, 1}))), kWhite,
                 kInk, 3);
  c.FillOutlined(Union(Box({98, 58}, {24, 7}, 3), Box({98, 58}, {7, 24}, 3)), Color::Hex(0x3CC46B), kInk, 3);
}

// One fixed icon: the canvas size it is drawn for and its painter. `draw` is a plain function
// pointer, so a lambda in the table must not capture anything.
struct Recipe {
  const char* name;
  int width, height;
  void (*draw)(Canvas&);
};

// To add an icon, add a row: GetIcon finds it by name and IconNames lists it in this order. Names
// must be unique, as GetIcon's search goes on after a match and a later row would replace the
// earlier picture.
const Recipe kRecipes[] = {
    {"app_icon", 128, 128, AppIcon},
    {"coin", 128, 128, Coin},
    {"key", 128, 128, Key},
    {"sneakers", 128, 128, Sneakers},
    {"magnet", 128, 128, Magnet},
    {"jetpack", 128, 128, Jetpack},
    {"multiplier", 128, 128, Multiplier},
    {"hoverbike", 128, 128, Hoverbike},
    {"balloon", 128, 128, Balloon},
    {"trampoline", 128, 128, Trampoline},
    {"mysterybox", 128, 128, MysteryBox},
    {"hoverboard", 128, 128, Hoverboard},
    {"headstart", 128, 128, HeadStart},
    {"scorebooster", 128, 128, ScoreBooster},
    {"avatar", 128, 128, Avatar},
    {"pause", 128, 128, Pause},
    {"play", 128, 128, Play},
    {"arrow", 128, 128, Arrow},
    {"home", 128, 128, Home},
    {"settings", 128, 128, Settings},
    {"close", 128, 128, Close},
    {"star", 128, 128, RateStar},
    {"share", 128, 128, Share},
    {"invite", 128, 128, Invite},
    {"circle", 128, 128, [](Canvas& c) { c.Fill(Circle(kMid, 63), kWhite); }},
    {"white", 128, 128, [](Canvas& c) { c.Fill(Box(kMid, {64, 64}), kWhite); }},
    {"panel", 64, 64, [](Canvas& c) { Panel(c, false); }},
    {"panel_solid", 64, 64, [](Canvas& c) { Panel(c, true); }},
    {"button_green", 64, 64, [](Canvas& c) { Button(c, Color::Hex(0x3CC46B)); }},
    {"button_orange", 64, 64, [](Canvas& c) { Button(c, Color::Hex(0xFF9A2E)); }},
    {"button_grey", 64, 64, [](Canvas& c) { Button(c, Color::Hex(0x5A6E8C)); }},
};

// Keep these codes in step with DrawFlag: a code it does not know would be listed by IconNames
// while GetIcon returns nullptr for it.
const char* const kFlagCodes[] = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};

// The map owns the sprites through unique_ptr and nothing here erases an entry, so a sprite's
// address stays the same while other icons are added.
std::map<std::string, std::unique_ptr<Sprite>>& Cache() {
  static std::map<std::string, std::unique_ptr<Sprite>> cache;
  return cache;
}

}  // namespace

const std::vector<std::string>& IconNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const Recipe& r : kRecipes) all.push_back(r.name);
    for (const char* code : kFlagCodes) all.push_back(std::string("flag_") + code);
    return all;
  }();
  return names;
}

// Looks in the cache first, then tries the recipe table, the coloured avatars and the flags in
// turn. The key is the exact spelling, so "avatar:" names that differ just in the case of their
// hex digits get separate sprites. Unknown names are not remembered and go through the search
// again at the next call.
const Sprite* GetIcon(const std::string& name) {
  auto& cache = Cache();
  auto found = cache.find(name);
  if (found != cache.end()) return found->second.get();

  std::unique_ptr<Sprite> sprite;
  for (const Recipe& r : kRecipes)
    if (name == r.name) {
      Canvas canvas(r.width, r.height);
      r.draw(canvas);
      sprite = std::make_unique<Sprite>();
      canvas.ToSprite(*sprite);
    }
  if (!sprite && name.rfind("avatar:", 0) == 0) {
    Canvas canvas(128, 128);
    if (DrawColouredAvatar(name, canvas)) {
      sprite = std::make_unique<Sprite>();
      canvas.ToSprite(*sprite);
    }
  }
  // The painter gets what follows the five characters of the prefix: "flag_EN" becomes "EN". A
  // bare "flag_" gives an empty code, which DrawFlag rejects.
  if (!sprite && name.rfind("flag_", 0) == 0) {
    Canvas canvas(128, 85);
    if (DrawFlag(name.substr(5), canvas)) {
      sprite = std::make_unique<Sprite>();
      canvas.ToSprite(*sprite);
    }
  }
  if (!sprite) return nullptr;
  sprite->name = name;
  // The raw pointer has to be taken before the move, which leaves `sprite` empty.
  const Sprite* result = sprite.get();
  cache.emplace(name, std::move(sprite));
  return result;
}

}  // namespace art
