// A small checked reader for the characters, boards, items and effects content
// files: every failure throws ContentError with "file: field: what is wrong". The
// models of those files are made of the same primitive parts and are worn by the
// same placements on a body's bones, read here too.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/list_bounds.h"
#include "platform/core/math.h"
#include "platform/render/mesh.h"
#include "state/item_add_hero.h"

namespace items_json {

using json = nlohmann::json;

struct ContentError {
  std::string message;
};

class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }

  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw ContentError{file_ + ": " + field + ": " + what};
  }
  json Read() const {
    std::ifstream in(file_);
    if (!in) throw ContentError{file_ + ": cannot be read"};
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded()) throw ContentError{file_ + ": not valid JSON"};
    if (!j.is_object()) Fail("(top)", "must be an object");
    return j;
  }
  // Refuses the document when one of its lists is longer than its bound, before
  // any of it is built.
  void CheckLists(const json& root, const std::vector<zv::ListBound>& bounds) const {
    if (const zv::LongList l = zv::FindLongList(root, bounds)) Fail(l.field, l.what);
  }
  const json& Get(const json& obj, const std::string& key, const std::string& where) const {
    if (!obj.is_object() || !obj.contains(key)) Fail(where + "." + key, "is missing");
    return obj.at(key);
  }
  const json& Object(const json& obj, const std::string& key, const std::string& where) const {
    const json& v = Get(obj, key, where);
    if (!v.is_object()) Fail(where + "." + key, "must be an object");
    return v;
  }
  const json& Array(const json& obj, const std::string& key, const std::string& where) const {
    const json& v = Get(obj, key, where);
    if (!v.is_array()) Fail(where + "." + key, "must be a list");
    return v;
  }
  std::string Str(const json& obj, const std::string& key, const std::string& where) const {
    const json& v = Get(obj, key, where);
    if (!v.is_string()) Fail(where + "." + key, "must be a text");
    return v.get<std::string>();
  }
  float Num(const json& obj, const std::string& key, const std::string& where) const {
    const json& v = Get(obj, key, where);
    if (!v.is_number()) Fail(where + "." + key, "must be a number");
    return v.get<float>();
  }
  float Num(const json& obj, const std::string& key, const std::string& where, float fallback) const {
    return obj.contains(key) ? Num(obj, key, where) : fallback;
  }
  int Int(const json& obj, const std::string& key, const std::string& where) const {
    const json& v = Get(obj, key, where);
    if (!v.is_number_integer()) Fail(where + "." + key, "must be a whole number");
    return v.get<int>();
  }
  bool Bool(const json& obj, const std::string& key, const std::string& where, bool fallback) const {
    if (!obj.contains(key)) return fallback;
    if (!obj.at(key).is_boolean()) Fail(where + "." + key, "must be true or false");
    return obj.at(key).get<bool>();
  }
  zv::Vec2 V2(const json& v, const std::string& where) const {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) Fail(where, "must be [a, b]");
    return {v[0].get<float>(), v[1].get<float>()};
  }
  zv::Vec3 V3(const json& v, const std::string& where) const {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      Fail(where, "must be [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }
  // "#RRGGBB" or "#RRGGBBAA".
  zv::Color Col(const json& v, const std::string& where) const {
    return Col(v.is_string() ? v.get<std::string>() : std::string(), where);
  }
  zv::Color Col(const std::string& text, const std::string& where) const {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') Fail(where, "must be a colour #RRGGBB");
    uint32_t value = 0;
    for (size_t i = 1; i < text.size(); ++i) {
      const char c = text[i];
      const int digit = c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1));
      if (digit < 0) Fail(where, "must be a colour #RRGGBB");
      value = value * 16u + static_cast<uint32_t>(digit);
    }
    if (text.size() == 7) return zv::Color::Hex(value);
    return zv::Color::Hex(value >> 8, static_cast<float>(value & 255u) / 255.0f);
  }

 private:
  std::string file_;
};

// The bounds the model files share. Characters are known to the score service by
// their number, 0 to 63; boards are numbered the same way, and there are no more
// bodies than characters to wear them.
constexpr std::size_t kMostCatalogue = 64;
constexpr const char* kCatalogueRule = "numbered 0 to 63";
constexpr const char* kBodiesRule = "no more bodies than the 64 characters that wear them";
constexpr const char* kPlacementsRule = "one per body";
constexpr std::size_t kMostBones = 64;
constexpr const char* kBonesRule = "the bones of one skeleton";
// A model's shapes are merged into one mesh; a low-poly figure needs far fewer.
constexpr std::size_t kMostShapes = 256;
constexpr const char* kShapesRule = "the shapes of one low-poly model";
constexpr std::size_t kMostColours = 64;
constexpr const char* kColoursRule = "the named colours of one model";

// How finely the round parts are cut (the defaults are the pickup and worn-item
// models'; the characters and boards use a coarser cut).
struct ShapeDetail {
  int sphereSegments = 12, sphereRings = 8, capsuleSegments = 10, cylinderSegments = 16;
};

// Adds one part {shape, at, size, angle (optional)} to `mb` in `color`.
inline void AddPart(const Reader& r, zv::MeshBuilder& mb, const json& part, zv::Color color, const std::string& where,
                    const ShapeDetail& detail) {
  const std::string shape = r.Str(part, "shape", where);
  const zv::Vec3 at = r.V3(r.Get(part, "at", where), where + ".at");
  const zv::Vec3 size = r.V3(r.Get(part, "size", where), where + ".size");
  const zv::Quat rot = part.contains("angle") ? zv::Quat::Euler(r.V3(part["angle"], where + ".angle")) : zv::Quat{};
  if (shape == "box") mb.Box(at, size, color, rot);
  else if (shape == "sphere") mb.Sphere(at, size.x * 0.5f, color, detail.sphereSegments, detail.sphereRings);
  else if (shape == "capsule") mb.Capsule(at, size.x * 0.5f, size.y, color, rot, detail.capsuleSegments);
  else if (shape == "cylinder") mb.Cylinder(at, size.x * 0.5f, size.y, color, rot, detail.cylinderSegments);
  else if (shape == "wedge") mb.Wedge(at, size, color, rot);
  else r.Fail(where + ".shape", "unknown shape \"" + shape + "\"");
}

// One placement {codeBody, nameBoneAdd, localPoint, localAngle, localScale}.
inline SetupItemBody ReadPlacement(const Reader& r, const json& p, const std::string& where) {
  SetupItemBody s;
  s.codeBody = r.Str(p, "codeBody", where);
  s.nameBoneAdd = r.Str(p, "nameBoneAdd", where);
  s.localPoint = r.V3(r.Get(p, "localPoint", where), where + ".localPoint");
  s.localAngle = r.V3(r.Get(p, "localAngle", where), where + ".localAngle");
  s.localScale = r.V3(r.Get(p, "localScale", where), where + ".localScale");
  return s;
}

}  // namespace items_json
