// Reading and checking the track content files. Every field is checked by name
// and type; an unknown field is an error too, so a typo never goes unnoticed.
#include "track/track_content.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/list_bounds.h"

using nlohmann::json;

namespace {

// Turns JSON texts into a TrackContent, or into one error text. LoadTrackContent collects the
// files and passes their texts to ParseTrackContent, which checks list lengths, then reads fields
// through a Reader per JSON object. A failed check throws a ContentError; ParseTrackContent
// catches it and puts the name of the file in work in front. CheckAll runs last, because codes and
// looks may be named in one file and defined in another. The result is built aside and moved to
// the caller after the last check, so a failure leaves out as it was.
const char* const kObstacleKinds[] = {"barrierLow", "barrierHigh", "train", "ramp", "wall",
                                      "tunnel",     "gate",        "pole",  "cones", "platform"};
const char* const kPickupKinds[] = {"coins", "item"};
// ReadObject passes the number of these names as a plain 4, so a name added here needs that number
// raised too.
const char* const kFallingNames[] = {"front", "back", "backScene", "policeCatch"};

// Thrown only inside this file and turned into the error text at its edge.
struct ContentError {
  std::string where;  // "segment C05" / "scene City street"
  // Path inside the object, such as objects[2].z; empty when the fault is in the object as a
  // whole.
  std::string field;
  std::string what;
};

// Reads one JSON object by key. The getters note the keys they meet and fail on a wrong type or
// range; an absent key gives the fallback unless it is required. Done has to come after the last
// getter, or fields not yet read would be reported as unknown.
class Reader {
 public:
  Reader(const json& node, std::string where, std::string path) : node_(node), where_(std::move(where)), path_(std::move(path)) {
    if (!node_.is_object()) Fail("", "must be an object");
  }
  // Fails on any key that was not read.
  void Done() const {
    for (auto it = node_.begin(); it != node_.end(); ++it)
      if (!read_.count(it.key())) Fail(it.key(), "unknown field");
  }
  // Asking does not mark the key as read, so a field that is merely tested still counts as unknown
  // in Done.
  bool Has(const std::string& key) const { return node_.contains(key); }
  const json& Raw(const std::string& key) {
    read_.insert(key);
    return node_.at(key);
  }
  std::string String(const std::string& key, const std::string& fallback, bool required = false) {
    if (!Has(key)) {
      if (required) Fail(key, "missing");
      return fallback;
    }
    const json& v = Raw(key);
    if (!v.is_string()) Fail(key, "must be a text");
    return v.get<std::string>();
  }
  float Number(const std::string& key, float fallback, float lo, float hi) {
    // The fallback is returned without the range check, so a caller's default may lie outside lo
    // and hi.
    if (!Has(key)) return fallback;
    const json& v = Raw(key);
    if (!v.is_number()) Fail(key, "must be a number");
    float f = v.get<float>();
    // Written as a negated test so that a NaN, which fails both comparisons, is refused as well.
    if (!(f >= lo && f <= hi)) Fail(key, "must lie between " + Num(lo) + " and " + Num(hi));
    return f;
  }
  int Int(const std::string& key, int fallback, int lo, int hi) {
    if (!Has(key)) return fallback;
    const json& v = Raw(key);
    // A number written as 5.0 is a float to the JSON library and is refused here.
    if (!v.is_number_integer()) Fail(key, "must be a whole number");
    int i = v.get<int>();
    if (i < lo || i > hi) Fail(key, "must lie between " + std::to_string(lo) + " and " + std::to_string(hi));
    return i;
  }
  bool Bool(const std::string& key, bool fallback) {
    if (!Has(key)) return fallback;
    const json& v = Raw(key);
    if (!v.is_boolean()) Fail(key, "must be true or false");
    return v.get<bool>();
  }
  std::vector<std::string> Strings(const std::string& key) {
    std::vector<std::string> out;
    if (!Has(key)) return out;
    const json& v = Raw(key);
    if (!v.is_array()) Fail(key, "must be a list of texts");
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_string()) Fail(key + "[" + std::to_string(i) + "]", "must be a text");
      out.push_back(v[i].get<std::string>());
    }
    return out;
  }
  std::vector<float> Numbers(const std::string& key) {
    std::vector<float> out;
    if (!Has(key)) return out;
    const json& v = Raw(key);
    if (!v.is_array()) Fail(key, "must be a list of numbers");
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) Fail(key + "[" + std::to_string(i) + "]", "must be a number");
      out.push_back(v[i].get<float>());
    }
    return out;
  }
  zv::Color ColorHex(const std::string& key) {
    std::string s = String(key, "", true);
    unsigned value = 0;
    bool ok = s.size() == 7 && s[0] == '#';
    for (size_t i = 1; ok && i < s.size(); ++i) {
      char c = s[i];
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) ok = false;
      // Moves the value up one hex digit and adds the new one: #4A4F57 goes 4, then 4 * 16 + 10 =
      // 74, and ends at 0x4A4F57.
      value = value * 16 + static_cast<unsigned>(d < 0 ? 0 : d);
    }
    if (!ok) Fail(key, "must be a colour like \"#4A4F57\"");
    return zv::Color::Hex(value);
  }
  [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
    // Path objects[2] and key z join to objects[2].z; a top-level Reader has an empty path and
    // gives just z.
    std::string field = path_;
    if (!key.empty()) field += (field.empty() ? "" : ".") + key;
    throw ContentError{where_, field, what};
  }
  std::string Path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
  const std::string& where() const { return where_; }

 private:
  static std::string Num(float f) {
    std::ostringstream s;
    // A stream prints 0.1 as 0.1, where std::to_string would give 0.100000.
    s << f;
    return s.str();
  }
  // A reference, so the parsed JSON must outlive the Reader.
  const json& node_;
  std::string where_;
  std::string path_;
  std::set<std::string> read_;
};

// The pool builds one instance per scene code and one per fixed step while the
// loading scene waits, so the codes bound the loading time; the templates and
// their objects are built at start too.
constexpr size_t kMostCodes = 500, kMostAllCodes = 1500;  // 10 s and 30 s at 50 steps a second
// Lengths are tested on the raw JSON before ReadSceneries runs, so an overlong list is refused
// before anything is built from it.
const std::vector<zv::ListBound> kSceneryBounds = {
    {"looks", 64, "the looks the scenes name"},
    {"scenes", 64, "the sceneries a run goes through"},
    {"scenes[].codes", kMostCodes, "10 s of loading at one segment per fixed step"},
};
const std::vector<zv::ListBound> kSegmentBounds = {
    {"segments", 500, "the templates one file adds, each built at start"},
    {"segments[].objects", 64, "the obstacles of one segment"},
    {"segments[].insteads", 64, "the alternatives of one segment"},
    {"segments[].coins", 64, "the pickup groups of one segment"},
    {"segments[].coinInsteads", 64, "the alternatives of one segment"},
    {"segments[].variants", 64, "the codes one segment may be swapped for"},
    {"segments[].collapse", 64, "the tiles of one segment"},
};

bool InList(const std::string& s, const char* const* list, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (s == list[i]) return true;
  return false;
}

TrackObjectSpec ReadObject(const json& node, const std::string& where, const std::string& path, float segLength) {
  Reader r(node, where, path);
  TrackObjectSpec o;
  o.kind = r.String("kind", "", true);
  if (!IsObstacleKind(o.kind) && !IsPickupKind(o.kind)) r.Fail("kind", "unknown kind \"" + o.kind + "\"");
  o.name = r.String("name", "");
  int laneLo = -1, laneHi = 1;
  o.lane = r.Int("lane", 0, laneLo, laneHi);
  // Lane falls back to 0, so a wall without a lane fails here too and has to name its side.
  if (o.kind == "wall" && o.lane == 0) r.Fail("lane", "a wall stands at a side: -1 or 1");
  o.z = r.Number("z", 0, -segLength, segLength);
  // The upper limit does not hold for the default: a tunnel's 24 in a segment of 10 passes here
  // and is caught by the end check below, as 12 is more than 5.01.
  o.length = r.Number("length", DefaultLength(o.kind), 0.1f, segLength);
  o.y = r.Number("y", o.kind == "item" || o.kind == "coins" ? TrackGeometry::kPickupHeight : 0.0f, -10, 60);
  o.percentShow = r.Int("percentShow", 100, 0, 100);
  o.other = r.String("other", "");
  // Fields are read for the kinds they suit. A horn on an item is therefore left unread, and Done
  // reports it as unknown.
  if (IsObstacleKind(o.kind)) {
    o.speedMove = r.Number("speedMove", 0, -2, 2);
    if (o.speedMove != 0 && o.kind != "train") r.Fail("speedMove", "only trains move");
    o.lights = r.Bool("lights", false);
    o.horn = r.Bool("horn", false);
    o.percentPlay = r.Int("percentPlay", 100, 0, 100);
    o.supportSkis = r.Bool("supportSkis", false);
    o.falling = r.String("falling", "");
    if (!o.falling.empty() && !InList(o.falling, kFallingNames, 4)) r.Fail("falling", "unknown crash kind \"" + o.falling + "\"");
  } else {
    if (o.kind == "item") {
      o.item = r.String("item", "", true);
      if (ItemKindIndex(o.item) < 0) r.Fail("item", "unknown pickup kind \"" + o.item + "\"");
    }
    o.count = r.Int("count", o.kind == "coins" ? 5 : 1, 1, 60);
    if (o.kind == "item" && o.count != 1) r.Fail("count", "an item is one pickup");
    o.spacing = r.Number("spacing", 3.0f, 0.5f, 20);
    o.arc = r.Number("arc", 0, 0, 10);
    o.air = r.Bool("air", false);
    // A height given in the file wins; air changes just the default.
    if (o.air && !r.Has("y")) o.y = TrackGeometry::kAirHeight;
  }
  r.Done();
  // The whole object lies on its segment.
  float half = 0.5f * segLength + 0.01f;
  // Coins span the gaps between them: 5 at spacing 3 reach 6 either side of z. In a segment of 30
  // half is 15.01, so z may go to about 9; the 0.01 absorbs rounding for objects that end exactly
  // on the edge.
  float extent = o.kind == "coins" ? 0.5f * o.spacing * (o.count - 1) : 0.5f * o.length;
  if (std::fabs(o.z) + extent > half) r.Fail("z", "the object reaches past the segment's end");
  return o;
}

void ReadObjects(Reader& r, const std::string& key, float segLength, std::vector<TrackObjectSpec>& out) {
  if (!r.Has(key)) return;
  const json& list = r.Raw(key);
  if (!list.is_array()) r.Fail(key, "must be a list");
  for (size_t i = 0; i < list.size(); ++i)
    out.push_back(ReadObject(list[i], r.where(), r.Path(key) + "[" + std::to_string(i) + "]", segLength));
}

TrackSegmentSpec ReadSegment(const json& node, const std::string& file, size_t index) {
  std::string where = "segment #" + std::to_string(index);
  // Names the segment by its code before the Reader exists, since its constructor may already
  // fail. contains is asked first because operator[] on a const json must not get an absent key.
  if (node.is_object() && node.contains("code") && node["code"].is_string()) where = "segment " + node["code"].get<std::string>();
  Reader r(node, where, "");
  TrackSegmentSpec s;
  s.file = file;
  s.code = r.String("code", "", true);
  if (s.code.empty()) r.Fail("code", "must not be empty");
  s.look = r.String("look", "", true);
  // Read before the object lists, whose positions and lengths are checked against it.
  s.length = r.Number("length", 30.0f, 5.0f, 200.0f);
  s.supportMenu = r.Bool("supportMenu", true);
  s.percentRan = r.Int("percentRan", 0, 0, 100);
  s.variants = r.Strings("variants");
  s.raised = r.Bool("raised", false);
  s.collapse = r.Numbers("collapse");
  ReadObjects(r, "objects", s.length, s.objects);
  ReadObjects(r, "insteads", s.length, s.insteads);
  ReadObjects(r, "coins", s.length, s.coins);
  ReadObjects(r, "coinInsteads", s.length, s.coinInsteads);
  r.Done();
  // Cross-field checks.
  std::set<std::string> names;
  // Both alternative lists share one set of names, so a name is unique in the segment. This pass
  // ends before other is checked, as an object may name an alternative from either list.
  for (const char* key : {"insteads", "coinInsteads"}) {
    const auto& list = std::string(key) == "insteads" ? s.insteads : s.coinInsteads;
    for (size_t i = 0; i < list.size(); ++i) {
      std::string path = std::string(key) + "[" + std::to_string(i) + "].name";
      if (list[i].name.empty()) r.Fail(path, "an alternative needs a name");
      if (!names.insert(list[i].name).second) r.Fail(path, "name \"" + list[i].name + "\" is used twice");
    }
  }
  for (const char* key : {"objects", "insteads", "coins", "coinInsteads"}) {
    std::string k = key;
    const auto& list = k == "objects" ? s.objects : k == "insteads" ? s.insteads : k == "coins" ? s.coins : s.coinInsteads;
    for (size_t i = 0; i < list.size(); ++i) {
      std::string path = k + "[" + std::to_string(i) + "]";
      if ((k == "coins" || k == "coinInsteads") && !IsPickupKind(list[i].kind)) r.Fail(path + ".kind", "coin groups hold pickups only");
      if ((k == "objects" || k == "insteads") && list[i].kind == "coins" && k == "objects")
        r.Fail(path + ".kind", "coin lines go under coins");
      if (!list[i].other.empty() && !names.count(list[i].other))
        r.Fail(path + ".other", "no alternative named \"" + list[i].other + "\"");
      // Two empty texts are equal as well, hence the test for a name.
      if (list[i].other == list[i].name && !list[i].name.empty()) r.Fail(path + ".other", "an object cannot stand in for itself");
    }
  }
  if (!s.collapse.empty() && !s.raised) r.Fail("collapse", "only raised tiles give way");
  return s;
}

// The eight colours are required, as ColorHex has no fallback; errors give the look's index, since
// the name itself may be the missing field.
TrackLook ReadLook(const json& node, size_t index) {
  Reader r(node, "look #" + std::to_string(index), "");
  TrackLook l;
  l.name = r.String("name", "", true);
  l.ground = r.ColorHex("ground");
  l.groundLine = r.ColorHex("groundLine");
  l.skyTop = r.ColorHex("skyTop");
  l.skyHorizon = r.ColorHex("skyHorizon");
  l.fog = r.ColorHex("fog");
  l.sideA = r.ColorHex("sideA");
  l.sideB = r.ColorHex("sideB");
  l.accent = r.ColorHex("accent");
  l.emissiveAccent = r.Bool("emissiveAccent", false);
  r.Done();
  return l;
}

void ReadSceneries(const json& root, TrackContent& out) {
  Reader r(root, "sceneries", "");
  // Without this block the TrackContent keeps its own initial values; with it, a missing field
  // takes the fallback given here.
  if (r.Has("controller")) {
    Reader c(r.Raw("controller"), "controller", "controller");
    out.maxShowTerrainFront = c.Int("maxShowTerrainFront", 4, 1, 20);
    out.maxShowTerrainBack = c.Int("maxShowTerrainBack", 4, 1, 20);
    out.numEditSpeed = c.Number("numEditSpeed", 30.0f, 0.01f, 500);
    out.pointBySpeed = c.Number("pointBySpeed", 0.1f, 0, 100);
    out.timeChangeSpeed = c.Number("timeChangeSpeed", 3.0f, 0.01f, 600);
    out.stepSpeedMove = c.Number("stepSpeedMove", 0.001f, 0, 1);
    out.destanShowMore = c.Number("destanShowMore", 15.0f, 0, 200);
    // The outer Done sees controller as one read key, so unknown fields inside it are caught here.
    c.Done();
  }
  if (!r.Has("looks")) r.Fail("looks", "missing");
  const json& looks = r.Raw("looks");
  if (!looks.is_array()) r.Fail("looks", "must be a list");
  for (size_t i = 0; i < looks.size(); ++i) out.looks.push_back(ReadLook(looks[i], i));
  if (!r.Has("scenes")) r.Fail("scenes", "missing");
  const json& scenes = r.Raw("scenes");
  if (!scenes.is_array()) r.Fail("scenes", "must be a list");
  for (size_t i = 0; i < scenes.size(); ++i) {
    std::string where = "scene #" + std::to_string(i);
    if (scenes[i].is_object() && scenes[i].contains("name") && scenes[i]["name"].is_string())
      where = "scene " + scenes[i]["name"].get<std::string>();
    Reader s(scenes[i], where, "");
    TrackSceneSpec scene;
    scene.name = s.String("name", "", true);
    scene.look = s.String("look", "", true);
    scene.bonus = s.Bool("bonus", false);
    scene.codes = s.Strings("codes");
    s.Done();
    out.scenes.push_back(scene);
  }
  r.Done();
}

// Checks that need every file: codes, looks, list lengths.
void CheckAll(const TrackContent& c, const std::string& sceneryFile, std::string& errorFile) {
  std::set<std::string> codes;
  for (const TrackSegmentSpec& s : c.segments) {
    // errorFile is the caller's file variable; setting it before the checks makes the message name
    // the right file.
    errorFile = s.file;
    if (!codes.insert(s.code).second) throw ContentError{"segment " + s.code, "code", "the code is used twice"};
    if (!c.FindLook(s.look)) throw ContentError{"segment " + s.code, "look", "no look named \"" + s.look + "\""};
  }
  // A second pass, since a variant may name a segment that comes later or in another file.
  for (const TrackSegmentSpec& s : c.segments) {
    errorFile = s.file;
    for (size_t i = 0; i < s.variants.size(); ++i)
      if (!codes.count(s.variants[i]))
        throw ContentError{"segment " + s.code, "variants[" + std::to_string(i) + "]", "unknown code \"" + s.variants[i] + "\""};
    if (s.percentRan > 0 && s.variants.empty()) throw ContentError{"segment " + s.code, "percentRan", "set without variants"};
  }
  errorFile = sceneryFile;
  size_t allCodes = 0;
  for (const TrackSceneSpec& scene : c.scenes) allCodes += scene.codes.size();
  // kMostCodes bounds one scene; this bounds the sum, so three scenes of 500 pass and one code
  // more fails.
  if (allCodes > kMostAllCodes)
    throw ContentError{"scenes", "scenes[].codes", std::to_string(allCodes) + " codes in all, at most " +
                                                       std::to_string(kMostAllCodes) +
                                                       " (30 s of loading at one segment per fixed step)"};
  int normal = 0;
  for (const TrackSceneSpec& scene : c.scenes) {
    std::string where = "scene " + scene.name;
    if (!c.FindLook(scene.look)) throw ContentError{where, "look", "no look named \"" + scene.look + "\""};
    for (size_t i = 0; i < scene.codes.size(); ++i)
      if (!codes.count(scene.codes[i]))
        throw ContentError{where, "codes[" + std::to_string(i) + "]", "unknown code \"" + scene.codes[i] + "\" (no segment template)"};
    // The instance to be laid must never be one still on screen.
    int shown = scene.bonus ? c.maxShowTerrainBack + 1 : c.maxShowTerrainFront;
    // With both counts at 4, a normal scene needs 5 codes and a bonus scene, which SetBonusScene
    // shows one longer, needs 6.
    if (static_cast<int>(scene.codes.size()) <= shown)
      throw ContentError{where, "codes", "needs more than " + std::to_string(shown) + " codes"};
    if (!scene.bonus) ++normal;
  }
  // With two, SetNewScene has another scene to change to.
  if (normal < 2) throw ContentError{"scenes", "scenes", "at least two normal scenes are needed"};
}

}  // namespace

// Returns the position in kItemKindNames, or -1, which ReadObject turns into an error.
int ItemKindIndex(const std::string& name) {
  for (int i = 0; i < kItemKindCount; ++i)
    if (name == kItemKindNames[i]) return i;
  return -1;
}

bool IsObstacleKind(const std::string& kind) { return InList(kind, kObstacleKinds, std::size(kObstacleKinds)); }
bool IsPickupKind(const std::string& kind) { return InList(kind, kPickupKinds, std::size(kPickupKinds)); }

// Pickups, and a name not listed, get 1. ReadObject takes this when the file gives no length.
float DefaultLength(const std::string& kind) {
  if (kind == "barrierLow" || kind == "barrierHigh") return 0.6f;
  if (kind == "train") return 20.0f;
  if (kind == "ramp") return 10.0f;
  if (kind == "wall") return 20.0f;
  if (kind == "tunnel") return 24.0f;
  if (kind == "gate") return 1.0f;
  if (kind == "pole") return 0.6f;
  if (kind == "cones") return 2.0f;
  if (kind == "platform") return 6.0f;
  return 1.0f;
}

// The pointer leads into segments, so adding a segment may leave it dangling. With a code used
// twice the first would win, though CheckAll refuses such content.
const TrackSegmentSpec* TrackContent::FindSegment(const std::string& code) const {
  for (const TrackSegmentSpec& s : segments)
    if (s.code == code) return &s;
  return nullptr;
}

const TrackLook* TrackContent::FindLook(const std::string& name) const {
  for (const TrackLook& l : looks)
    if (l.name == name) return &l;
  return nullptr;
}

// The values are positions in scenes, counted over normal and bonus ones together: a bonus scene
// at 1 of three gives 0 and 2.
std::vector<int> TrackContent::NormalSceneIndices() const {
  std::vector<int> out;
  for (size_t i = 0; i < scenes.size(); ++i)
    if (!scenes[i].bonus) out.push_back(static_cast<int>(i));
  return out;
}

std::vector<int> TrackContent::BonusSceneIndices() const {
  std::vector<int> out;
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].bonus) out.push_back(static_cast<int>(i));
  return out;
}

bool ParseTrackContent(const std::vector<std::pair<std::string, std::string>>& files, TrackContent& out,
                       std::string& error) {
  TrackContent content;
  std::string file;
  std::string sceneryFile;
  try {
    bool haveSceneries = false;
    for (const auto& [name, text] : files) {
      file = name;
      json root = json::parse(text, nullptr, false);
      if (root.is_discarded()) throw ContentError{"file", "", "is not valid JSON"};
      // Compared by file name, so the folder in front does not matter; any other file is read as
      // segments.
      bool isSceneries = std::filesystem::path(name).filename() == "sceneries.json";
      if (const zv::LongList l = zv::FindLongList(root, isSceneries ? kSceneryBounds : kSegmentBounds))
        throw ContentError{"file", l.field, l.what};
      if (isSceneries) {
        sceneryFile = name;
        haveSceneries = true;
        ReadSceneries(root, content);
        continue;
      }
      Reader r(root, "file", "");
      if (!r.Has("segments")) r.Fail("segments", "missing");
      const json& list = r.Raw("segments");
      if (!list.is_array()) r.Fail("segments", "must be a list");
      // Called before the segments are read, so an unknown key at the top is reported ahead of
      // their errors.
      r.Done();
      for (size_t i = 0; i < list.size(); ++i) content.segments.push_back(ReadSegment(list[i], name, i));
    }
    if (!haveSceneries) {
      file = "sceneries.json";
      throw ContentError{"file", "", "is missing"};
    }
    CheckAll(content, sceneryFile, file);
  } catch (const ContentError& e) {
    // Gives, for example, segments_a.json: segment C05: field objects[2].z: the object reaches
    // past the segment's end.
    error = file + ": " + e.where + (e.field.empty() ? "" : ": field " + e.field) + ": " + e.what;
    return false;
  } catch (const json::exception& e) {
    error = file + ": " + e.what();
    return false;
  }
  out = std::move(content);
  return true;
}

bool LoadTrackContent(const std::string& folder, TrackContent& out, std::string& error) {
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code ec;
  std::vector<std::string> names;
  // With ec, a folder that cannot be opened gives an empty loop instead of an exception; the test
  // below reports it.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && entry.path().extension() == ".json" &&
        (name == "sceneries.json" || name.rfind("segments_", 0) == 0))
      names.push_back(entry.path().string());
  }
  if (ec) {
    error = folder + ": cannot read the track content folder (" + ec.message() + ")";
    return false;
  }
  // Directory order is unspecified; sorting fixes the order of the segments and which error is met
  // first.
  std::sort(names.begin(), names.end());
  for (const std::string& path : names) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // A file that did not open has its fail bit set without end of file and stops here. An empty
    // one passes and is refused later as invalid JSON.
    if (!in.good() && !in.eof()) {
      error = path + ": cannot be read";
      return false;
    }
    files.emplace_back(path, text.str());
  }
  return ParseTrackContent(files, out, error);
}
