/*
 * Turns JSON text into animation clips and animator controllers, and reports the first problem as
 * one line with the path to its field. The Load functions read a whole file and pass it to the
 * matching Parse function, which parses the JSON, checks list lengths against the bounds and then
 * walks the document, with one Reader collecting the error from all three steps. A controller is
 * read in the order clips, states, default state, transitions, because later parts name earlier
 * ones. Results are built in a local object and moved to the caller only when no error was
 * recorded.
 */
#include "platform/anim/anim_content.h"

#include "platform/core/list_bounds.h"
#include "platform/device/device.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace zv {

namespace {

using nlohmann::json;

// Walks a JSON document; the first problem found is kept with the path to its field.
class Reader {
 public:
  // Keeps a reference to the source name, not a copy, so the string must outlive the Reader.
  explicit Reader(const std::string& source) : source_(source) {}
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // Returns false in every case, so a caller can fail and return in one statement. Only the first
  // message is kept. Source "a.json", field "name" and problem "missing" give "a.json: name:
  // missing"; an empty field drops the middle part.
  bool Fail(const std::string& field, const std::string& problem) {
    if (error_.empty()) error_ = source_ + ": " + (field.empty() ? "" : field + ": ") + problem;
    return false;
  }
  bool Object(const json& j, const std::string& field) {
    return j.is_object() || Fail(field, "expected an object");
  }
  // Optional fields keep their default when absent.
  bool String(const json& obj, const char* key, const std::string& at, std::string& out, bool required) {
    auto it = obj.find(key);
    // An absent optional key counts as success and leaves `out` alone, so callers set the default
    // beforehand.
    if (it == obj.end()) return !required || Fail(Join(at, key), "missing");
    // A key that is present must have the right type even when it is optional; a JSON null is
    // refused too.
    if (!it->is_string()) return Fail(Join(at, key), "expected a string");
    out = it->get<std::string>();
    return true;
  }
  bool Number(const json& obj, const char* key, const std::string& at, float& out, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return !required || Fail(Join(at, key), "missing");
    if (!it->is_number()) return Fail(Join(at, key), "expected a number");
    out = it->get<float>();
    return true;
  }
  bool Int(const json& obj, const char* key, const std::string& at, int& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    // The parser stores 2.0 as a floating-point number, so it is refused here although its value
    // is whole; 2 passes.
    if (!it->is_number_integer()) return Fail(Join(at, key), "expected a whole number");
    out = it->get<int>();
    return true;
  }
  bool Bool(const json& obj, const char* key, const std::string& at, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return Fail(Join(at, key), "expected true or false");
    out = it->get<bool>();
    return true;
  }
  // Null means either an absent optional list or an error. Callers reading an optional list tell
  // the two apart with failed(), and must do so or a list of the wrong type would pass as absent.
  const json* Array(const json& obj, const char* key, const std::string& at, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Fail(Join(at, key), "missing");
      return nullptr;
    }
    if (!it->is_array()) {
      Fail(Join(at, key), "expected a list");
      return nullptr;
    }
    // Points into the parsed document, so it is valid only while that document lives unchanged.
    return &*it;
  }
  static std::string Join(const std::string& at, const std::string& key) { return at.empty() ? key : at + "." + key; }
  // Builds paths with zero-based indexes: at "clips[0]", key "tracks" and i 2 give
  // "clips[0].tracks[2]".
  static std::string Index(const std::string& at, const char* key, size_t i) {
    return Join(at, key) + "[" + std::to_string(i) + "]";
  }

 private:
  const std::string& source_;
  std::string error_;
};

// Accepts "#RRGGBB" and "#RRGGBBAA" and writes four values from 0 to 1; on false `v` is left as it
// was.
bool ParseHexColour(const std::string& s, float v[4]) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  // Every digit is checked before std::stoul, which would throw on text without a leading digit
  // and quietly stop at a bad character further in. The cast matters because isxdigit is undefined
  // for negative char values.
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  unsigned long x = std::stoul(s.substr(1), nullptr, 16);
  // Appends an opaque alpha so both forms unpack alike: FF8000 becomes FF8000FF.
  if (s.size() == 7) x = (x << 8) | 0xFF;
  // Red is the top byte (shift 24) and alpha the lowest (shift 0); a byte of 0x80 becomes 128/255,
  // about 0.502.
  for (int i = 0; i < 4; ++i) v[i] = ((x >> (24 - 8 * i)) & 0xFF) / 255.0f;
  return true;
}

// The accepted shape depends on the property, so a track's property has to be known before its
// keys are read. Active fills only out[0].
bool ReadValue(Reader& r, const json& v, AnimProperty p, const std::string& at, float out[4]) {
  if (p == AnimProperty::Active) {
    if (v.is_boolean()) return out[0] = v.get<bool>() ? 1.0f : 0.0f, true;
    if (v.is_number()) return out[0] = v.get<float>(), true;
    return r.Fail(at, "expected true or false");
  }
  if (p == AnimProperty::Color) {
    // Set before reading, so a colour given as three numbers stays opaque; a fourth number or the
    // hex form overwrites it.
    out[3] = 1;
    if (v.is_string()) return ParseHexColour(v.get<std::string>(), out) || r.Fail(at, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return r.Fail(at, "expected 3 or 4 numbers");
  } else if (!v.is_array() || v.size() != 3) {
    return r.Fail(at, "expected 3 numbers");
  }
  // The size is 3 or 4 by now, so the index stays inside `out`.
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return r.Fail(at, "expected numbers only");
    out[i] = v[i].get<float>();
  }
  return true;
}

// Serves both a clip file, where `at` is empty, and a clip inside a controller, where it is
// "clips[i]". It fills `clip` as it goes, so after a false return the clip may be half read and
// must be dropped.
bool ReadClip(Reader& r, const json& j, const std::string& at, AnimationClip& clip) {
  if (!r.Object(j, at)) return false;
  if (!r.String(j, "name", at, clip.name, true)) return false;
  if (clip.name.empty()) return r.Fail(Reader::Join(at, "name"), "must not be empty");
  std::string wrap = "once";
  if (!r.String(j, "wrap", at, wrap, false)) return false;
  if (wrap == "once") clip.wrapMode = WrapMode::Once;
  else if (wrap == "loop") clip.wrapMode = WrapMode::Loop;
  else if (wrap == "clampForever") clip.wrapMode = WrapMode::ClampForever;
  else return r.Fail(Reader::Join(at, "wrap"), "expected once, loop or clampForever, not '" + wrap + "'");

  const json* tracks = r.Array(j, "tracks", at, true);
  if (!tracks) return false;
  for (size_t i = 0; i < tracks->size(); ++i) {
    const json& t = (*tracks)[i];
    std::string ta = Reader::Index(at, "tracks", i);
    if (!r.Object(t, ta)) return false;
    AnimTrack track;
    std::string property, interp = "linear";
    if (!r.String(t, "path", ta, track.path, false) || !r.String(t, "property", ta, property, true) ||
        !r.String(t, "interpolation", ta, interp, false))
      return false;
    static const std::pair<const char*, AnimProperty> kProperties[] = {
        {"position", AnimProperty::Position}, {"rotation", AnimProperty::Rotation}, {"scale", AnimProperty::Scale},
        {"active", AnimProperty::Active},     {"color", AnimProperty::Color}};
    bool known = false;
    for (auto& [name, p] : kProperties)
      if (property == name) track.property = p, known = true;
    if (!known)
      return r.Fail(Reader::Join(ta, "property"),
                    "expected position, rotation, scale, active or color, not '" + property + "'");
    if (interp == "linear") track.interpolation = Interpolation::Linear;
    else if (interp == "smooth") track.interpolation = Interpolation::Smooth;
    else if (interp == "constant") track.interpolation = Interpolation::Constant;
    else return r.Fail(Reader::Join(ta, "interpolation"), "expected linear, smooth or constant, not '" + interp + "'");
    const json* keys = r.Array(t, "keys", ta, true);
    if (!keys) return false;
    // Sampling before the first key gives that key's value, so a track needs one.
    if (keys->empty()) return r.Fail(Reader::Join(ta, "keys"), "needs at least one key");
    float last = -1;
    for (size_t k = 0; k < keys->size(); ++k) {
      const json& kj = (*keys)[k];
      std::string ka = Reader::Index(ta, "keys", k);
      if (!r.Object(kj, ka)) return false;
      AnimKey key;
      if (!r.Number(kj, "time", ka, key.time, true)) return false;
      // Equal times are allowed, which makes a jump possible: 0, 0.5, 0.5, 1 passes, while 0.5
      // followed by 0.4 is refused.
      if (key.time < 0 || key.time < last) return r.Fail(Reader::Join(ka, "time"), "must be >= 0 and not below the previous key's");
      last = key.time;
      // Looked up by hand because its type varies with the property, which none of the single-type
      // readers can handle.
      auto v = kj.find("value");
      if (v == kj.end()) return r.Fail(Reader::Join(ka, "value"), "missing");
      if (!ReadValue(r, *v, track.property, Reader::Join(ka, "value"), key.value)) return false;
      track.keys.push_back(key);
    }
    clip.tracks.push_back(std::move(track));
  }
  if (const json* events = r.Array(j, "events", at, false)) {
    for (size_t i = 0; i < events->size(); ++i) {
      const json& e = (*events)[i];
      std::string ea = Reader::Index(at, "events", i);
      AnimationEvent ev;
      if (!r.Object(e, ea) || !r.Number(e, "time", ea, ev.time, true) || !r.String(e, "function", ea, ev.function, true) ||
          !r.Int(e, "int", ea, ev.intParameter))
        return false;
      // Unlike keys, events may be listed in any order; UpdateLength sorts them.
      if (ev.time < 0) return r.Fail(Reader::Join(ea, "time"), "must be >= 0");
      if (ev.function.empty()) return r.Fail(Reader::Join(ea, "function"), "must not be empty");
      clip.events.push_back(std::move(ev));
    }
  } else if (r.failed()) {
    return false;
  }
  // Has to follow both lists, since it takes the length from the latest key or event.
  clip.UpdateLength();
  float length = -1;
  if (!r.Number(j, "length", at, length, false)) return false;
  if (j.contains("length")) {
    // A written length can only extend the clip. With the last key at 1.2, a length of 2 is
    // accepted and 1 is refused, because keys or events past the end would be cut off.
    if (length < clip.length) return r.Fail(Reader::Join(at, "length"), "shorter than its last key or event");
    clip.length = length;
  }
  return true;
}

bool ReadController(Reader& r, const json& j, AnimatorController& ctl) {
  if (!r.Object(j, "")) return false;
  if (!r.String(j, "name", "", ctl.name, true)) return false;
  // Shared pointers let several states play the same clip.
  std::vector<std::shared_ptr<AnimationClip>> clips;
  if (const json* list = r.Array(j, "clips", "", false)) {
    for (size_t i = 0; i < list->size(); ++i) {
      auto c = std::make_shared<AnimationClip>();
      if (!ReadClip(r, (*list)[i], Reader::Index("", "clips", i), *c)) return false;
      clips.push_back(std::move(c));
    }
  } else if (r.failed()) {
    return false;
  }
  const json* states = r.Array(j, "states", "", true);
  if (!states) return false;
  if (states->empty()) return r.Fail("states", "needs at least one state");
  for (size_t i = 0; i < states->size(); ++i) {
    const json& s = (*states)[i];
    std::string sa = Reader::Index("", "states", i);
    AnimatorStateDef st;
    std::string clipName;
    if (!r.Object(s, sa) || !r.String(s, "name", sa, st.name, true) || !r.String(s, "clip", sa, clipName, false) ||
        !r.Number(s, "speed", sa, st.speed, false) || !r.Bool(s, "loop", sa, st.loop))
      return false;
    // Runs before the state is added, so it cannot match itself. Names must be unique because
    // transitions and defaultState find states by name.
    if (ctl.FindState(st.name) >= 0) return r.Fail(Reader::Join(sa, "name"), "a second state named '" + st.name + "'");
    if (!clipName.empty()) {
      // A state without a clip name skips this and only waits. The loop does not stop at a match,
      // so of two clips with one name the later is used.
      for (auto& c : clips)
        if (c->name == clipName) st.clip = c;
      if (!st.clip) return r.Fail(Reader::Join(sa, "clip"), "no clip named '" + clipName + "' in clips");
    }
    ctl.states.push_back(std::move(st));
  }
  if (!r.String(j, "defaultState", "", ctl.defaultState, false)) return false;
  if (!ctl.defaultState.empty() && ctl.FindState(ctl.defaultState) < 0)
    return r.Fail("defaultState", "no state named '" + ctl.defaultState + "'");
  // Read after all the states, so a transition may name a state listed anywhere in the file.
  if (const json* list = r.Array(j, "transitions", "", false)) {
    for (size_t i = 0; i < list->size(); ++i) {
      const json& t = (*list)[i];
      std::string ta = Reader::Index("", "transitions", i);
      AnimatorTransition tr;
      if (!r.Object(t, ta) || !r.String(t, "from", ta, tr.from, true) || !r.String(t, "to", ta, tr.to, true) ||
          !r.String(t, "trigger", ta, tr.trigger, false) || !r.Bool(t, "onEnd", ta, tr.onEnd) ||
          !r.String(t, "bool", ta, tr.boolName, false) || !r.Bool(t, "value", ta, tr.boolValue))
        return false;
      if (tr.from != "*" && ctl.FindState(tr.from) < 0) return r.Fail(Reader::Join(ta, "from"), "no state named '" + tr.from + "'");
      if (ctl.FindState(tr.to) < 0) return r.Fail(Reader::Join(ta, "to"), "no state named '" + tr.to + "'");
      // With no condition a transition would pass every test in Animator::Advance and fire each
      // frame its `from` matched.
      if (tr.trigger.empty() && !tr.onEnd && tr.boolName.empty())
        return r.Fail(ta, "needs a trigger, onEnd or a bool");
      ctl.transitions.push_back(std::move(tr));
    }
  } else if (r.failed()) {
    return false;
  }
  return true;
}

// A clip's keys are sampled by a search per frame and its events are walked each
// frame; a controller's states and transitions are searched by name.
constexpr std::size_t kMostTracks = 256, kMostKeys = 1024, kMostEvents = 256;
const std::vector<ListBound> kClipBounds = {
    {"tracks", kMostTracks, "the animated properties of one clip"},
    {"tracks[].keys", kMostKeys, "the keys of one track"},
    {"events", kMostEvents, "the events of one clip"},
};
// Repeats the clip limits under "clips[]", so a clip inside a controller is held to the same sizes
// as one in its own file.
const std::vector<ListBound> kControllerBounds = {
    {"clips", 64, "the clips of one controller"},
    {"clips[].tracks", kMostTracks, "the animated properties of one clip"},
    {"clips[].tracks[].keys", kMostKeys, "the keys of one track"},
    {"clips[].events", kMostEvents, "the events of one clip"},
    {"states", 64, "the states of one controller"},
    {"transitions", 256, "the transitions of one controller"},
};

bool ParseJson(std::string_view text, Reader& r, json& out, const std::vector<ListBound>& bounds) {
  // json::parse throws on malformed text; catching it here turns that into an ordinary error line.
  try {
    out = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    return r.Fail("", std::string("not valid JSON (") + e.what() + ")");
  }
  // Checked before any track or state is built, so an overlong list is refused without being
  // converted.
  if (const LongList l = FindLongList(out, bounds)) return r.Fail(l.field, l.what);
  return true;
}

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
  // Binary mode hands the parser the bytes as stored, with no newline translation. An empty file
  // gives empty text, which the JSON parser then refuses.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
}

}  // namespace

std::string ParseClip(std::string_view text, const std::string& source, AnimationClip& out) {
  Reader r(source);
  json j;
  AnimationClip clip;
  // The result of ReadClip can be ignored because each failure is also recorded in the Reader,
  // which the next line asks.
  if (ParseJson(text, r, j, kClipBounds)) ReadClip(r, j, "", clip);
  if (!r.failed()) out = std::move(clip);
  return r.error();
}

std::string ParseController(std::string_view text, const std::string& source, AnimatorController& out) {
  Reader r(source);
  json j;
  AnimatorController ctl;
  if (ParseJson(text, r, j, kControllerBounds)) ReadController(r, j, ctl);
  if (!r.failed()) out = std::move(ctl);
  return r.error();
}

std::string LoadClipFile(const std::string& path, std::shared_ptr<const AnimationClip>& out) {
  std::string text, error;
  if (!ReadFile(path, text, error)) return error;
  auto clip = std::make_shared<AnimationClip>();
  error = ParseClip(text, path, *clip);
  // Assigned only on success, so a caller reloading a file keeps its previous clip when the new
  // one is refused.
  if (error.empty()) out = std::move(clip);
  return error;
}

std::string LoadControllerFile(const std::string& path, std::shared_ptr<const AnimatorController>& out) {
  std::string text, error;
  if (!ReadFile(path, text, error)) return error;
  auto ctl = std::make_shared<AnimatorController>();
  error = ParseController(text, path, *ctl);
  if (error.empty()) out = std::move(ctl);
  return error;
}

// Ends in a slash, so a file name can be appended directly.
std::string AnimContentDir() { return Device::contentFolder() + "/anim/"; }

}  // namespace zv
