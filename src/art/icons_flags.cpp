// The eleven language flags, 128 x 85, simplified but recognisable: the flag of
// the country whose way of writing the texts follow (Brazil's for Portuguese).
#include "art/icons_flags.h"

#include <string>

namespace art {

namespace {

using namespace zv::icons;
using zv::Color;
using zv::Vec2;

constexpr float kW = 128, kH = 85;
const Color kWhite = Color::Hex(0xFFFFFF);

// Turns two opposite corners into the centre and half extents that Box expects: Band(0, 0, 128,
// 85) becomes centre {64, 42.5} with half extents {64, 42.5}.
Sdf Band(float x0, float y0, float x1, float y1) {
  return Box({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f});
}
// The flag's outline, with corners of radius 5. Stripes and crosses that reach the edge are
// intersected with it, as they would otherwise fill the rounded corners.
Sdf Whole() { return Box({kW / 2, kH / 2}, {kW / 2, kH / 2}, 5); }

// Three equal stripes from top to bottom in the order of the arguments, meeting at y 28.3 and
// 56.7.
void Horizontal(Canvas& c, Color a, Color b, Color d) {
  c.Fill(Intersect(Whole(), Band(0, 0, kW, kH / 3)), a);
  c.Fill(Intersect(Whole(), Band(0, kH / 3, kW, kH * 2 / 3)), b);
  c.Fill(Intersect(Whole(), Band(0, kH * 2 / 3, kW, kH)), d);
}

void Vertical(Canvas& c, Color a, Color b, Color d) {
  c.Fill(Intersect(Whole(), Band(0, 0, kW / 3, kH)), a);
  c.Fill(Intersect(Whole(), Band(kW / 3, 0, kW * 2 / 3, kH)), b);
  c.Fill(Intersect(Whole(), Band(kW * 2 / 3, 0, kW, kH)), d);
}

void UnionJack(Canvas& c) {
  const Color blue = Color::Hex(0x012169), red = Color::Hex(0xC8102E);
  Sdf flag = Whole();
  c.Fill(flag, blue);
  // Each red stroke is laid over a wider white one: 3 over 9 on the diagonals, 8 over 14 on the
  // upright cross, so 6 units of white remain on either side. The upright cross comes last because
  // it has to cover the diagonals in the middle.
  c.Fill(Intersect(flag, Union(Capsule({0, 0}, {kW, kH}, 9), Capsule({0, kH}, {kW, 0}, 9))), kWhite);
  c.Fill(Intersect(flag, Union(Capsule({0, 0}, {kW, kH}, 3), Capsule({0, kH}, {kW, 0}, 3))), red);
  c.Fill(Intersect(flag, Union(Band(kW / 2 - 14, 0, kW / 2 + 14, kH), Band(0, kH / 2 - 14, kW, kH / 2 + 14))), kWhite);
  c.Fill(Intersect(flag, Union(Band(kW / 2 - 8, 0, kW / 2 + 8, kH), Band(0, kH / 2 - 8, kW, kH / 2 + 8))), red);
}

void Spain(Canvas& c) {
  const Color red = Color::Hex(0xAA151B), yellow = Color::Hex(0xF1BF00);
  c.Fill(Whole(), red);
  // The yellow runs from y 21.25 to 63.75, half the height and twice as tall as either red stripe.
  c.Fill(Intersect(Whole(), Band(0, kH / 4, kW, kH * 3 / 4)), yellow);
  // The coat of arms, reduced to a small shield.
  c.Fill(Box({38, kH / 2}, {8, 11}, 3), red);
  c.Fill(Box({38, kH / 2 - 12}, {7, 3}, 1), Color::Hex(0xC8A000));
}

void Brazil(Canvas& c) {
  const Color green = Color::Hex(0x009739), yellow = Color::Hex(0xFEDD00), blue = Color::Hex(0x012169);
  c.Fill(Whole(), green);
  c.Fill(Polygon({{10.9f, kH / 2}, {kW / 2, 10.3f}, {kW - 10.9f, kH / 2}, {kW / 2, kH - 10.3f}}), yellow);
  const Vec2 centre{kW / 2, kH / 2};
  // The rhombus's sides are about 27 units from the centre, so a globe of radius 21 fits inside
  // without clipping.
  Sdf globe = Circle(centre, 21);
  c.Fill(globe, blue);
  // The white band across the globe.
  c.Fill(Intersect(globe, Ring({centre.x - 12, centre.y + 52}, 58, 3)), kWhite);
}

void SaudiArabia(Canvas& c) {
  const Color green = Color::Hex(0x006C35);
  c.Fill(Whole(), green);
  // A line of script, suggested by joined strokes over a baseline.
  Sdf script = Capsule({28, 40}, {100, 40}, 2.2f);
  const float xs[] = {32, 44, 56, 68, 80, 92};
  // Each stroke rises from the baseline at y 40 to y 24 and leans 2 units to the right.
  for (float x : xs) script = Union(script, Capsule({x, 40}, {x + 2, 24}, 2.2f));
  script = Union(script, Ring({62, 33}, 6, 3));
  c.Fill(script, kWhite);
  // The sword beneath it.
  c.Fill(Union(Capsule({28, 58}, {96, 58}, 2.5f), Polygon({{96, 55}, {104, 58}, {96, 61}})), kWhite);
  c.Fill(Capsule({36, 52}, {36, 64}, 2.5f), kWhite);
}

void Japan(Canvas& c) {
  c.Fill(Whole(), kWhite);
  c.Fill(Circle({kW / 2, kH / 2}, kH * 0.3f), Color::Hex(0xBC002D));
  // A thin grey frame, so that the white field keeps a visible edge on a light background. Korea
  // does the same.
  c.Fill(Subtract(Whole(), Grow(Whole(), -1.2f)), Color::Hex(0xD0D4DA));
}

void Korea(Canvas& c) {
  const Color red = Color::Hex(0xCD2E3A), blue = Color::Hex(0x0047A0), black = Color::Hex(0x000000);
  Vec2 centre{kW / 2, kH / 2};
  float r = 20;
  c.Fill(Whole(), kWhite);
  // Taegeuk: red above, blue below, tilted, with the two small swirls.
  const float tilt = 33.7f;
  Sdf disc = Circle(centre, r);
  c.Fill(disc, blue);
  // The swirl depends on this order: a blue disc, its upper half in red, then two circles of half
  // the radius that meet at the centre, one carrying red into the blue half and the other blue
  // into the red. All of them turn by the same tilt.
  c.Fill(Intersect(disc, Rotated(HalfPlane(centre, {0, 1}), centre, tilt)), red);
  c.Fill(Rotated(Circle({centre.x - r / 2, centre.y}, r / 2), centre, tilt), red);
  c.Fill(Rotated(Circle({centre.x + r / 2, centre.y}, r / 2), centre, tilt), blue);
  // Four trigrams of bars at the corners.
  auto trigram = [&](float angle) {
    // The bars are stacked straight above the centre, 34 to 44 units away, and then swung out to a
    // corner. The nearest edge is at 32.2, well clear of the disc's radius of 20.
    Sdf bars = Box({centre.x, centre.y - 34}, {9, 1.8f});
    bars = Union(bars, Box({centre.x, centre.y - 39}, {9, 1.8f}));
    bars = Union(bars, Box({centre.x, centre.y - 44}, {9, 1.8f}));
    c.Fill(Rotated(bars, centre, angle), black);
  };
  // Measured from the vertical, 56.3 is 90 - 33.7, so the bars lie along the same diagonals as the
  // tilt; 123.7 is 180 - 56.3, for the lower corners.
  for (float a : {-56.3f, 56.3f, 123.7f, -123.7f}) trigram(a);
  c.Fill(Subtract(Whole(), Grow(Whole(), -1.2f)), Color::Hex(0xD0D4DA));
}

void China(Canvas& c) {
  const Color yellow = Color::Hex(0xFFDE00);
  c.Fill(Whole(), Color::Hex(0xEE1C25));
  c.Fill(Star({22, 22}, 13, 5, 5), yellow);
  // The four small stars form an arc to the right of the large one, about 25 to 30 units from its
  // centre.
  c.Fill(Star({43, 9}, 4.5f, 1.8f, 5, 20), yellow);
  c.Fill(Star({51, 17}, 4.5f, 1.8f, 5, 45), yellow);
  c.Fill(Star({51, 29}, 4.5f, 1.8f, 5, 0), yellow);
  c.Fill(Star({43, 37}, 4.5f, 1.8f, 5, 20), yellow);
}

void Vietnam(Canvas& c) {
  c.Fill(Whole(), Color::Hex(0xDA251D));
  // The centre is 2 units below the middle because a five-pointed star reaches 24 up but only
  // about 19.4 down; the gaps above and below come out nearly equal, 20.5 and 21.1.
  c.Fill(Star({kW / 2, kH / 2 + 2}, 24, 9.5f, 5), Color::Hex(0xFFFF00));
}

}  // namespace

// The comparison is case-sensitive, and an unknown code returns before anything is painted. A new
// flag needs a branch here and its code in kFlagCodes in icons.cpp.
bool DrawFlag(const std::string& code, Canvas& c) {
  if (code == "EN") UnionJack(c);
  else if (code == "RU") Horizontal(c, kWhite, Color::Hex(0x0039A6), Color::Hex(0xD52B1E));
  else if (code == "FR") Vertical(c, Color::Hex(0x0055A4), kWhite, Color::Hex(0xEF4135));
  else if (code == "DE") Horizontal(c, Color::Hex(0x000000), Color::Hex(0xDD0000), Color::Hex(0xFFCE00));
  else if (code == "ES") Spain(c);
  else if (code == "PT") Brazil(c);  // the Portuguese texts are Brazil's
  else if (code == "SA") SaudiArabia(c);
  else if (code == "JP") Japan(c);
  else if (code == "KR") Korea(c);
  else if (code == "CN") China(c);
  else if (code == "VN") Vietnam(c);
  else return false;
  return true;
}

}  // namespace art
