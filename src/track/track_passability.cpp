// Lane occupancy along a walked scene and reachability over it.
#include "track/track_passability.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Tests whether a runner can get through a sequence of segments. CheckCodes lays the segments end
// to end, samples three lanes at a fixed step, marks what the obstacles demand, then carries the
// set of reachable lanes forward until the end or until none is left. CheckPassable feeds it each
// scene, and each variant between its neighbours. The values rise in strictness because Mark keeps
// the larger one where obstacles overlap; only kBlocked closes a lane.
enum Lane : uint8_t { kFree = 0, kJump = 1, kRoll = 2, kBlocked = 3 };

struct Walk {
  std::vector<uint8_t> lanes[3];   // per sample
  std::vector<bool> roof[3];       // a train body here is run on from a ramp
  std::vector<int> segment;        // index into codes per sample
  std::vector<float> localZ;
};

// Rounds to the nearest sample: with a step of 0.5, z 9.8 gives floor(20.1) = 20.
int Sample(float z, float step) { return static_cast<int>(std::floor(z / step + 0.5f)); }

// Both ends are included and clipped to the walk, so an obstacle may overhang either end of it.
void Mark(Walk& w, int lane, float z0, float z1, uint8_t what, float step) {
  int n = static_cast<int>(w.segment.size());
  for (int i = std::max(0, Sample(z0, step)); i <= std::min(n - 1, Sample(z1, step)); ++i)
    w.lanes[lane][i] = std::max(w.lanes[lane][i], what);
}
}  // namespace

std::vector<std::string> CheckCodes(const TrackContent& content, const std::string& sceneName,
                                    const std::vector<std::string>& codes, const PassabilityRules& rules) {
  std::vector<std::string> problems;
  const float step = rules.step;
  // Lay the segments end to end from z = 0.
  std::vector<float> starts;
  float total = 0;
  for (const std::string& c : codes) {
    const TrackSegmentSpec* s = content.FindSegment(c);
    starts.push_back(total);
    // An unknown code adds no length but still gets a start, which keeps starts parallel to codes.
    total += s ? s->length : 0;
  }
  Walk w;
  int n = Sample(total, step) + 1;
  for (int l = 0; l < 3; ++l) {
    w.lanes[l].assign(n, kFree);
    w.roof[l].assign(n, false);
  }
  w.segment.assign(n, 0);
  w.localZ.assign(n, 0);
  for (size_t k = 0; k < codes.size(); ++k) {
    const TrackSegmentSpec* s = content.FindSegment(codes[k]);
    if (!s) continue;
    // A sample on a seam goes to the later segment. localZ counts from the segment's centre, like
    // an object's z: in a segment 30 long that starts at 30, walk z 40 becomes 40 - 30 - 15 = -5.
    for (int i = std::max(0, Sample(starts[k], step)); i < n && i * step < starts[k] + s->length; ++i) {
      w.segment[i] = static_cast<int>(k);
      w.localZ[i] = i * step - starts[k] - 0.5f * s->length;
    }
  }
  // Every object that may show (displays and alternatives alike) counts.
  struct Placed {
    const TrackObjectSpec* o;
    float z;  // centre, walk coordinates
  };
  std::vector<Placed> placed;
  for (size_t k = 0; k < codes.size(); ++k) {
    const TrackSegmentSpec* s = content.FindSegment(codes[k]);
    if (!s) continue;
    float centre = starts[k] + 0.5f * s->length;
    for (const auto* list : {&s->objects, &s->insteads})
      for (const TrackObjectSpec& o : *list) placed.push_back({&o, centre + o.z});
  }
  // Ramps lead onto trains that start where they end; trains touching an
  // elevated train stay elevated.
  std::vector<float> elevatedEnds[3];
  for (const Placed& p : placed)
    if (p.o->kind == "ramp") elevatedEnds[p.o->lane + 1].push_back(p.z + 0.5f * p.o->length);
  std::vector<Placed> trains;
  for (const Placed& p : placed)
    if (p.o->kind == "train") trains.push_back(p);
  // Near to far, so a train's end is recorded before the next one is tested. After a ramp ending
  // at 10, a train from 10 to 22 is elevated and adds 22; one starting at 22.8 is within 1 of that
  // and stays elevated, one starting at 24 blocks its lane.
  std::sort(trains.begin(), trains.end(), [](const Placed& a, const Placed& b) { return a.z < b.z; });
  std::vector<int> lastAction[3];
  for (const Placed& p : trains) {
    int lane = p.o->lane + 1;
    float z0 = p.z - 0.5f * p.o->length;
    float z1 = p.z + 0.5f * p.o->length;
    bool moving = p.o->speedMove != 0;
    bool onRoof = !moving && std::any_of(elevatedEnds[lane].begin(), elevatedEnds[lane].end(),
                                         [z0](float e) { return std::fabs(e - z0) <= 1.0f; });
    if (onRoof) {
      elevatedEnds[lane].push_back(z1);
      continue;
    }
    // A moving train is never treated as elevated, and it also closes the stretch of oncomingReach
    // before its authored start.
    Mark(w, lane, moving ? z0 - rules.oncomingReach : z0, z1, kBlocked, step);
  }
  // Jumps and rolls, with room between two of them in one lane.
  std::vector<std::pair<float, const TrackObjectSpec*>> actions[3];
  for (const Placed& p : placed) {
    const std::string& k = p.o->kind;
    int lane = p.o->lane + 1;
    float z0 = p.z - 0.5f * p.o->length, z1 = p.z + 0.5f * p.o->length;
    if (k == "pole") Mark(w, lane, z0, z1, kBlocked, step);
    if (k == "barrierLow" || k == "barrierHigh") {
      Mark(w, lane, z0, z1, k == "barrierLow" ? kJump : kRoll, step);
      actions[lane].push_back({p.z, p.o});
    }
  }
  for (int l = 0; l < 3; ++l) {
    auto& a = actions[l];
    std::sort(a.begin(), a.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t i = 1; i < a.size(); ++i) {
      float gap = a[i].first - a[i - 1].first;
      bool sameSpot = gap < 0.5f;  // an obstacle and its alternative
      // The second action is closed when it comes too soon after the first: with a spacing of 6,
      // barriers at 10 and 14 block 13.5 to 14.5.
      if (!sameSpot && gap < rules.actionSpacing) Mark(w, l, a[i].first - 0.5f, a[i].first + 0.5f, kBlocked, step);
    }
  }
  // Reachability: stay in an open lane, or change to a neighbour when both are
  // open for the lane-change distance.
  int window = static_cast<int>(rules.laneChange / step);
  // Samples past the end count as open, so a lane change near the end is not refused for lack of
  // road.
  auto open = [&](int l, int i) { return i >= n || w.lanes[l][i] != kBlocked; };
  auto openFor = [&](int l, int i) {
    for (int k = 0; k <= window; ++k)
      if (!open(l, i + k)) return false;
    return true;
  };
  // A lane change begun at sample n - 1 writes up to n - 1 + window, hence the extra room.
  std::vector<std::array<bool, 3>> reach(n + window + 1, {false, false, false});
  for (int l = 0; l < 3; ++l) reach[0][l] = open(l, 0);
  for (int i = 0; i < n; ++i) {
    bool any = reach[i][0] || reach[i][1] || reach[i][2];
    // The walk stops at the first dead end, so one call reports at most one problem.
    if (!any) {
      const std::string& code = codes[w.segment[i]];
      problems.push_back(sceneName + ": segment " + code + " at z " + std::to_string(w.localZ[i]) +
                         ": no lane can be reached");
      return problems;
    }
    for (int l = 0; l < 3; ++l) {
      if (!reach[i][l]) continue;
      if (open(l, i + 1)) reach[i + 1][l] = true;
      for (int m : {l - 1, l + 1}) {
        // The bounds test must come first, since openFor would index lanes with m.
        if (m < 0 || m > 2 || !openFor(l, i) || !openFor(m, i)) continue;
        // openFor has shown these samples of m to be open. A laneChange below one step makes
        // window 0, and then no change of lane happens.
        for (int k = 1; k <= window; ++k) reach[i + k][m] = true;
      }
    }
  }
  return problems;
}

std::vector<std::string> CheckPassable(const TrackContent& content, const PassabilityRules& rules) {
  std::vector<std::string> problems;
  auto add = [&](std::vector<std::string> more) { problems.insert(problems.end(), more.begin(), more.end()); };
  for (const TrackSceneSpec& scene : content.scenes) {
    // Twice round the loop covers the seam between the last code and the first.
    std::vector<std::string> loop = scene.codes;
    // A bonus scene is walked once, so its last code is not joined to its first.
    if (!scene.bonus) loop.insert(loop.end(), scene.codes.begin(), scene.codes.end());
    add(CheckCodes(content, scene.name, loop, rules));
    for (size_t i = 0; i < scene.codes.size(); ++i) {
      const TrackSegmentSpec* s = content.FindSegment(scene.codes[i]);
      if (!s) continue;
      // Each variant stands in for its segment with only the direct neighbours around it; at the
      // first or last position there is just one, with no wrap round the loop.
      for (const std::string& v : s->variants) {
        std::vector<std::string> around;
        if (i > 0) around.push_back(scene.codes[i - 1]);
        around.push_back(v);
        if (i + 1 < scene.codes.size()) around.push_back(scene.codes[i + 1]);
        add(CheckCodes(content, scene.name + " (variant " + v + " at " + std::to_string(i) + ")", around, rules));
      }
    }
  }
  return problems;
}
