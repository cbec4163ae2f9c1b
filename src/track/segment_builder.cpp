// Segment templates from content. Every obstacle part has its pivot at its centre
// and its local scale equal to its size (the runner's collision rules read the top
// of a part as y + half its height scale); meshes are unit shapes scaled the same way.
#include "track/segment_builder.h"

#include "track/soft_shadow.h"
#include "track/world_distance.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "art/layers.h"
#include "art/sounds.h"
#include "platform/anim/anim_content.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/object/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "track/hero_items_content.h"
#include "track/magnet_controller.h"
#include "state/modules.h"
#include "track/barrier_controller.h"
#include "track/barrier_information.h"
#include "track/create_pool_terrains.h"
#include "track/item_information.h"
#include "track/terrain_controller.h"
#include "track/terrain_information.h"
#include "track/soft_shadow.h"
#include "track/world_look.h"

namespace {
using zv::Color;
using zv::Vec3;

const Color kDanger = Color::Hex(0xE8413C);
const Color kWhite = Color::Hex(0xF4F4F4);
const Color kRoofA = Color::Hex(0x9AA0A8);
const Color kRoofB = Color::Hex(0xC7CCD2);
const Color kEdge = Color::Hex(0xF2D22E);

// Packs the colour into 32 bits, red in the lowest byte and alpha in the highest, as the key of
// the mesh and material caches. Channels are clamped and rounded first: opaque red (1, 0, 0, 1)
// becomes 0xFF0000FF. Two colours that round to the same four bytes therefore share one cached
// entry.
uint32_t Pack(Color c) {
  auto b = [](float v) { return static_cast<uint32_t>(std::lround(zv::mathf::Clamp01(v) * 255)); };
  return b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(c.a) << 24;
}

// A stable small number per segment code, to vary the side dressing.
uint32_t Hash(const std::string& s, uint32_t salt) {
  // This is FNV-1a with the salt mixed into the start value. The cast to an unsigned byte keeps a
  // negative char from being sign-extended into the hash, so the result doesn't depend on the
  // platform's char type.
  uint32_t h = 2166136261u ^ salt;
  for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

// Any name other than these four gives the caller's fallback without a message, so a misspelt name
// in the content shows up only as the obstacle's default way of falling.
TypeFalling FallingOf(const std::string& name, TypeFalling fallback) {
  if (name == "front") return TypeFalling::front;
  if (name == "back") return TypeFalling::back;
  if (name == "backScene") return TypeFalling::backScene;
  if (name == "policeCatch") return TypeFalling::policeCatch;
  return fallback;
}

// Attaches the collision description and moves the part to the barrier layer. The part must
// already hang below an obstacle root that has its BarrierController, since the search starts at
// the part's parent and stops at the nearest one found. The description is returned so that
// callers can add wall and destruction flags.
BarrierInformation* Describe(zv::GameObject* part, TypeBarrier type, TypeFalling falling) {
  auto* info = part->AddComponent<BarrierInformation>();
  // A cleared obstacle goes as a whole: its root is what a segment's reset shows
  // again, so a part hidden on its own would stay hidden on every later lap.
  for (zv::Transform* up = part->transform.parent(); up; up = up->parent())
    if (up->gameObject()->GetComponent<BarrierController>()) {
      info->parentBarrier = up->gameObject();
      break;
    }
  info->typeBarrier = type;
  info->typeFalling = falling;
  part->layer = art::Layers::kBarrier;
  return info;
}

// Parts are unit meshes scaled to their size, so a unit box collider follows the
// part's scale exactly.
void AddBoxCollider(zv::GameObject* go, bool trigger) {
  auto* box = go->AddComponent<zv::BoxCollider>();
  box->isTrigger = trigger;
}

// The content name of a pickup kind's model in content/items.
const char* PickupModelName(TypeItems kind) {
  switch (kind) {
    case TypeItems::challenge: return "letter";
    case TypeItems::boxBonus: return "bonusChest";
    // The enum value is the index into the name table, so TypeItems and kItemKindNames must keep
    // the same order. BuildPickup relies on the same match when it casts an index back to the
    // enum.
    default: return kItemKindNames[static_cast<int>(kind)];
  }
}

// The pickup templates of content/items, loaded the first time a segment needs one.
const zv::GameObject* PickupTemplate(TypeItems kind) {
  // The lookup comes before the load, so once the models are in, a request costs only the lookup.
  // Null means there is no model to show; BuildPickup then returns a pickup that has its trigger
  // and item data but no visuals.
  const char* name = PickupModelName(kind);
  if (const zv::GameObject* t = HeroItemsContent::Pickup(name)) return t;
  std::string error;
  if (!HeroItemsContent::Load(error)) {
    std::fprintf(stderr, "track: pickup models: %s\n", error.c_str());
    return nullptr;
  }
  return HeroItemsContent::Pickup(name);
}

// The float-and-spin clip of every pickup model (content/anim/pickup_spin.clip.json).
std::shared_ptr<const zv::AnimationClip> PickupSpinClip() {
  // One clip is shared by all pickups. As long as the pointer is still null, each call tries the
  // file again.
  static std::shared_ptr<const zv::AnimationClip> clip;
  if (!clip) {
    std::string error = zv::LoadClipFile(zv::AnimContentDir() + "pickup_spin.clip.json", clip);
    if (!error.empty()) std::fprintf(stderr, "track: %s\n", error.c_str());
  }
  return clip;
}

void AddTriggerSphere(zv::GameObject* go, float radius) {
  auto* sphere = go->AddComponent<zv::SphereCollider>();
  sphere->radius = radius;
  sphere->isTrigger = true;
}

// A ramp's wedge rises from its near end (−z) to its far end (+z). Its collider is a
// thin box lying on the slope, on its own unscaled child so the tilt is not sheared.
void AddRampSlope(zv::Transform* parent, float width, float height, float length) {
  const float thickness = 0.2f;
  const float slope = std::atan2(height, length);
  zv::GameObject* s = zv::Engine::Get().CreateGameObject("RampSlope", parent);
  // The collider's top face, not its centre, has to lie on the slope, so the box is lowered by the
  // vertical share of half its thickness. For height 3 and length 4 the slope is 36.87 degrees
  // with cosine 0.8, the centre sits at 1.5 - 0.1 * 0.8 = 1.42, and the box is 5 long.
  s->transform.localPosition = Vec3{0, 0.5f * height - 0.5f * thickness * std::cos(slope), 0};
  // A negative pitch raises the +z end, and Euler takes degrees while atan2 gave radians.
  s->transform.localRotation = zv::Quat::Euler(-slope * zv::kRad2Deg, 0, 0);
  auto* box = s->AddComponent<zv::BoxCollider>();
  box->size = Vec3{width, thickness, std::sqrt(height * height + length * length)};
  Describe(s, TypeBarrier::neverFall, TypeFalling::front);
}
}  // namespace

std::shared_ptr<zv::Material> SegmentBuilder::Lit() {
  // The colour is built into each mesh, so a single white material serves all parts that don't
  // glow.
  if (!lit_) lit_ = std::make_shared<zv::Material>(Color{1, 1, 1, 1});
  return lit_;
}

std::shared_ptr<zv::Mesh> SegmentBuilder::UnitBox(Color c) {
  auto& m = meshes_[Pack(c)];
  if (!m) m = zv::MeshBuilder().Box(Vec3{0, 0, 0}, Vec3{1, 1, 1}, c).Build();
  return m;
}

std::shared_ptr<zv::Mesh> SegmentBuilder::UnitWedge(Color c) {
  // Boxes and wedges share one cache. Bit 32 lies above the packed colour and keeps their keys
  // apart; without it the ramp's wedge and the platform's box, both in kRoofB, would get whichever
  // mesh was built first. The 64-bit literal is needed because shifting a plain int by 32 is
  // undefined.
  auto& m = meshes_[(uint64_t{1} << 32) | Pack(c)];
  if (!m) m = zv::MeshBuilder().Wedge(Vec3{0, 0, 0}, Vec3{1, 1, 1}, c).Build();
  return m;
}

// The tint counts only for emissive meshes, which get an unlit material cached per tint; other
// meshes ignore it and use the shared lit one. With meshes off nothing is added, so no caller may
// rely on a renderer being there.
void SegmentBuilder::AddMesh(zv::GameObject* go, std::shared_ptr<zv::Mesh> mesh, Color tint, bool emissive) {
  if (!withMeshes) return;
  std::shared_ptr<zv::Material> mat = Lit();
  if (emissive) {
    auto& g = glow_[Pack(tint)];
    if (!g) {
      g = std::make_shared<zv::Material>(Color{1, 1, 1, 1}, zv::MaterialKind::Unlit);
      g->emission = tint;
    }
    mat = g;
  }
  go->AddComponent<zv::MeshRenderer>(std::move(mesh), mat);
}

// The size becomes the object's scale, so a part placed under another part is measured in
// fractions of its parent. The low barrier's stripe at z = -0.52 with depth 0.05 spans -0.545 to
// -0.495 of the board's length, which lets it stand out just beyond the near face at -0.5.
zv::GameObject* SegmentBuilder::Part(zv::Transform* parent, const char* name, Vec3 centre, Vec3 size, Color color, bool box) {
  zv::GameObject* go = zv::Engine::Get().CreateGameObject(name, parent);
  go->transform.localPosition = centre;
  go->transform.localScale = size;
  AddMesh(go, box ? UnitBox(color) : UnitWedge(color));
  return go;
}

zv::GameObject* SegmentBuilder::BuildObstacle(const TrackObjectSpec& o, zv::Transform* parent) {
  zv::Engine& e = zv::Engine::Get();
  const float L = o.length;
  // A wall uses only the sign and size of its lane as a side: with a road half width of 7.5, lane
  // -1 puts it at x = -7.9, just off the road. Other kinds stand on a lane's centre.
  float x = o.kind == "wall" ? o.lane * (TrackGeometry::kRoadHalfWidth + 0.4f) : TrackGeometry::LaneX(o.lane);
  // Tunnels and gates span the whole road, so their lane is ignored.
  if (o.kind == "tunnel" || o.kind == "gate") x = 0;
  zv::GameObject* root = e.CreateGameObject(o.kind, parent);
  root->transform.localPosition = Vec3{x, o.y, o.z};
  // The controller has to be on the root before any part is built, because Describe looks for it
  // up the parent chain to set parentBarrier.
  auto* bc = root->AddComponent<BarrierController>();
  bc->lengthBarrier = L;
  bc->percentShow = o.percentShow;
  bc->speedMove = o.speedMove;
  bc->percentPlay = o.percentPlay;
  if (o.horn) bc->audioHorn = art::Clip("audioHorn");
  zv::Transform* t = &root->transform;
  TypeFalling crash = TypeFalling::front;
  if (o.kind == "barrierLow") {
    // The board's foot lies at 0.6 minus half of kLowBarrierHeight, so a change of that height
    // also needs a new centre.
    zv::GameObject* p = Part(t, "Board", Vec3{0, 0.6f, 0}, Vec3{4.2f, TrackGeometry::kLowBarrierHeight, L}, kDanger);
    Part(&p->transform, "Stripe", Vec3{0, 0.15f, -0.52f}, Vec3{1.0f, 0.25f, 0.05f}, kWhite);
    Describe(p, TypeBarrier::normal, FallingOf(o.falling, crash));
    AddBoxCollider(p, false);
  } else if (o.kind == "barrierHigh") {
    const float gap = TrackGeometry::kHighBarrierGap;
    // With its centre at gap + 0.6 and a height of 1.2, the board's underside is exactly at the
    // gap. The posts run from the ground to the board's top, and their inner faces at 2.25 - 0.15
    // = 2.1 meet the board's ends.
    zv::GameObject* board = Part(t, "Board", Vec3{0, gap + 0.6f, 0}, Vec3{4.2f, 1.2f, L}, kDanger);
    Part(&board->transform, "Stripe", Vec3{0, 0, -0.52f}, Vec3{1.0f, 0.3f, 0.05f}, kWhite);
    Describe(board, TypeBarrier::normal, FallingOf(o.falling, crash));
    AddBoxCollider(board, false);
    for (float side : {-1.0f, 1.0f}) {
      zv::GameObject* post = Part(t, "Post", Vec3{side * 2.25f, 0.5f * (gap + 1.2f), 0}, Vec3{0.3f, gap + 1.2f, 0.3f}, kWhite);
      Describe(post, TypeBarrier::normal, FallingOf(o.falling, crash));
      AddBoxCollider(post, false);
    }
  } else if (o.kind == "train") {
    const float h = TrackGeometry::kTrainHeight;
    Color body = o.speedMove < 0 ? Color::Hex(0x2F7DD1) : Color::Hex(0x3A9A6A);
    zv::GameObject* p = Part(t, "Body", Vec3{0, 0.5f * h, 0}, Vec3{TrackGeometry::kTrainWidth, h, L}, body);
    Part(&p->transform, "Roof", Vec3{0, 0.5f, 0}, Vec3{0.9f, 0.04f, 0.98f}, kRoofA);
    Part(&p->transform, "Windows", Vec3{0, 0.2f, 0}, Vec3{1.01f, 0.18f, 0.9f}, Color::Hex(0x1F3A68));
    Part(&p->transform, "Front", Vec3{0, -0.1f, -0.5f}, Vec3{0.9f, 0.3f, 0.02f}, kEdge);
    // Trains fall back to a different fall than the other obstacles when the content names none
    // that FallingOf knows.
    Describe(p, TypeBarrier::normal, FallingOf(o.falling, TypeFalling::back));
    AddBoxCollider(p, false);
    if (o.lights) {
      // The lamps hang from the unscaled root rather than from the body, so their offsets and
      // sizes are in plain units. The common parent lets both be switched with one SetActive; it
      // starts hidden and is handed to the controller.
      zv::GameObject* lights = e.CreateGameObject("Lights", t);
      lights->transform.localPosition = Vec3{0, 1.0f, -0.5f * L - 0.05f};
      for (float side : {-1.0f, 1.0f}) {
        zv::GameObject* l = e.CreateGameObject("Light", &lights->transform);
        l->transform.localPosition = Vec3{side * 1.2f, 0, 0};
        l->transform.localScale = Vec3{0.6f, 0.6f, 0.1f};
        AddMesh(l, UnitBox(kWhite), Color::Hex(0xFFF2B0), true);
      }
      lights->SetActive(false);
      bc->listLights = lights;
    }
  } else if (o.kind == "ramp") {
    const float h = TrackGeometry::kTrainHeight;
    // The visible wedge gets a description but no collider. Contact is made with the tilted box
    // that AddRampSlope adds, and that box carries a description of its own with the same root.
    zv::GameObject* p = Part(t, "Ramp", Vec3{0, 0.5f * h, 0}, Vec3{TrackGeometry::kTrainWidth, h, L}, kRoofB, false);
    Part(&p->transform, "Edge", Vec3{0, 0.5f, 0.5f}, Vec3{1.0f, 0.03f, 0.03f}, kEdge);
    Describe(p, TypeBarrier::neverFall, TypeFalling::front);
    AddRampSlope(t, TrackGeometry::kTrainWidth, h, L);
  } else if (o.kind == "wall") {
    zv::GameObject* p = Part(t, "Wall", Vec3{0, 1.75f, 0}, Vec3{0.5f, 3.5f, L}, Color::Hex(0x8A8F99));
    Part(&p->transform, "Edge", Vec3{0, 0.5f, 0}, Vec3{1.1f, 0.05f, 1.0f}, kEdge);
    BarrierInformation* info = Describe(p, TypeBarrier::normal, TypeFalling::front);
    // The lane's sign tells which side the wall is on. Lane 0 sets neither flag.
    info->isWallLeft = o.lane < 0;
    info->isWallRight = o.lane > 0;
    info->supportSkis = o.supportSkis;
    AddBoxCollider(p, false);
  } else if (o.kind == "tunnel" || o.kind == "gate") {
    bool tunnel = o.kind == "tunnel";
    Color c = tunnel ? Color::Hex(0x6E6A66) : Color::Hex(0x4F7BC4);
    // The roof's underside is at 8.5 - 0.5 = 8, which is the top of the 8 high sides. The sides'
    // inner faces are at x = -8 and 8, so the whole 15 wide road passes between them.
    zv::GameObject* roof = Part(t, "Roof", Vec3{0, 8.5f, 0}, Vec3{18.0f, 1.0f, L}, c);
    Describe(roof, TypeBarrier::normal, TypeFalling::front)->neverDestroy = true;
    AddBoxCollider(roof, false);
    for (float side : {-1.0f, 1.0f}) {
      zv::GameObject* w = Part(t, "Side", Vec3{side * 8.5f, 4.0f, 0}, Vec3{1.0f, 8.0f, L}, c);
      BarrierInformation* info = Describe(w, TypeBarrier::normal, TypeFalling::front);
      info->neverDestroy = true;
      info->isWallLeft = side < 0;
      info->isWallRight = side > 0;
      AddBoxCollider(w, false);
    }
    if (!tunnel) Part(&roof->transform, "Sign", Vec3{0, 0, -0.6f}, Vec3{0.4f, 0.8f, 0.2f}, kEdge);
  } else if (o.kind == "pole") {
    zv::GameObject* p = Part(t, "Pole", Vec3{0, 2.5f, 0}, Vec3{0.6f, 5.0f, L}, kWhite);
    Part(&p->transform, "Band", Vec3{0, 0.3f, 0}, Vec3{1.05f, 0.1f, 1.05f}, kDanger);
    Describe(p, TypeBarrier::alwaysFall, FallingOf(o.falling, TypeFalling::front));
    AddBoxCollider(p, false);
  } else if (o.kind == "cones") {
    for (float cx : {-1.4f, 0.0f, 1.4f}) {
      // A cone's depth is capped at 0.8 however long the obstacle is: length 3 gives 0.8, length
      // 0.5 gives 0.5. The controller's lengthBarrier still holds the full length.
      zv::GameObject* p = Part(t, "Cone", Vec3{cx, 0.45f, 0}, Vec3{0.8f, 0.9f, std::min(L, 0.8f)}, Color::Hex(0xFF9A2E));
      Part(&p->transform, "Band", Vec3{0, 0.1f, 0}, Vec3{1.02f, 0.2f, 1.02f}, kWhite);
      Describe(p, TypeBarrier::slowSpeed, TypeFalling::front);
      AddBoxCollider(p, false);
    }
  } else if (o.kind == "platform") {
    zv::GameObject* p = Part(t, "Platform", Vec3{0, 0.5f, 0}, Vec3{4.2f, 1.0f, L}, kRoofB);
    Part(&p->transform, "Edge", Vec3{0, 0.5f, -0.5f}, Vec3{1.0f, 0.05f, 0.02f}, kEdge);
    Describe(p, TypeBarrier::neverFall, TypeFalling::front);
    AddBoxCollider(p, false);
  }
  // A kind that matches no branch above yields a root with its controller but no parts or
  // colliders.
  return root;
}

// itemKind must be a valid index into kItemKindNames, as it is used for the name and cast to
// TypeItems without a check. local is the pickup's place under its parent, while o supplies the
// shared settings and the base height of an arc.
zv::GameObject* SegmentBuilder::BuildPickup(const TrackObjectSpec& o, int itemKind, Vec3 local, zv::Transform* parent) {
  zv::Engine& e = zv::Engine::Get();
  zv::GameObject* go = e.CreateGameObject(kItemKindNames[itemKind], parent);
  go->transform.localPosition = local;
  auto* item = go->AddComponent<ItemInformation>();
  item->typeItem = static_cast<TypeItems>(itemKind);
  item->percentShow = o.percentShow;
  item->heightItem = o.air;
  go->layer = art::Layers::kDefault;
  AddTriggerSphere(go, itemKind == 0 ? 0.8f : 1.0f);
  TypeItems kind = item->typeItem;
  if (kind == TypeItems::coin) MoveToMagnet::AddTo(go);
  if (kind == TypeItems::missions || kind == TypeItems::challenge) return go;  // its model comes at set-up
  if (kind == TypeItems::startTunner || kind == TypeItems::endTunner) return go;  // an invisible marker
  if (kind == TypeItems::nextGate) {
    zv::GameObject* follow = e.CreateGameObject("PointFollow", &go->transform);
    // The follow point belongs to the marker, so its offset adds to the marker's place: a gate
    // marker at height 3 has its point at height 6, 8 units further on.
    follow->transform.localPosition = Vec3{0, 3.0f, 8.0f};
    item->pointFllow = follow;
    return go;
  }
  // The model of content/items, floating and spinning by the pickup clip. The clip
  // places the model 1 unit up; the pickup already stands at its height, so the
  // clip runs under a holder 1 unit down. The glowing ring stays facing the road.
  zv::GameObject* holder = e.CreateGameObject("Model", &go->transform);
  holder->transform.localPosition = Vec3{0, -1.0f, 0};
  // The empty holder is kept even without meshes because the magnet takes a coin only if its first
  // child exists and is shown. Any child added to a coin before the holder would take over that
  // role.
  if (!withMeshes) return go;
  const zv::GameObject* pickup = PickupTemplate(kind);
  const zv::Transform* model = pickup ? pickup->transform.GetChild(0) : nullptr;
  if (!model) return go;
  if (!o.air) {
    // A soft shadow on the surface the pickup floats over (an arc's coins over the
    // surface under the arc's ends).
    auto* shadow = go->AddComponent<SoftShadow>();
    shadow->followFirstChild = true;
    // The second term is the coin's rise on its arc, so all shadows of one arc land at the same
    // height. With o.y = 1 and an arc of 2, the middle coin is at 3 and drops 3, while the end
    // coins are at 1 and drop 1.
    shadow->drop = 1.0f + (local.y - o.y);
    shadow->radius = kind == TypeItems::coin ? 0.42f : 0.6f;
    shadow->alpha = 0.32f;
  }
  zv::GameObject* copy = e.Instantiate(model->gameObject(), &holder->transform);
  copy->name = "Spin";
  // This cancels the holder's -1, so the model is centred on its pickup and trigger even when no
  // clip could be loaded.
  copy->transform.localPosition = Vec3{0, 1.0f, 0};
  if (zv::GameObject* ring = Modules::GetChildGameObject(copy, "Ring")) {
    // Under the holder the ring is out of reach of the copy's animation, so it needs the same
    // height of 1 set by hand to stay centred on the model.
    ring->transform.SetParent(&holder->transform, false);
    ring->transform.localPosition = Vec3{0, 1.0f, 0};
  }
  if (std::shared_ptr<const zv::AnimationClip> spin = PickupSpinClip()) {
    auto* anim = copy->AddComponent<zv::Animation>();
    anim->clip = spin;
    anim->AddClip(spin);
    anim->playAutomatically = true;
  }
  return go;
}

zv::GameObject* SegmentBuilder::BuildCoinGroup(const TrackObjectSpec& o, zv::Transform* parent) {
  zv::GameObject* group = zv::Engine::Get().CreateGameObject(o.kind == "coins" ? "CoinLine" : "ItemGroup", parent);
  float x = TrackGeometry::LaneX(o.lane);
  if (o.kind == "item") {
    // The group stays at its parent's origin, so the pickup's position is in segment coordinates,
    // just as when BuildObject places an item directly.
    BuildPickup(o, ItemKindIndex(o.item), Vec3{x, o.y, o.z}, &group->transform);
    return group;
  }
  // Centres the line on o.z. Five coins with spacing 2 around z = 0 start at -4 and end at 4; with
  // an arc of 2 they rise by 0, 1.41, 2, 1.41 and 0. A count of 0 leaves the group empty.
  float start = o.z - 0.5f * o.spacing * (o.count - 1);
  for (int i = 0; i < o.count; ++i) {
    // A single coin would divide by zero here; it gets 0.5 instead and so sits at the arc's peak.
    float t = o.count > 1 ? static_cast<float>(i) / (o.count - 1) : 0.5f;
    float y = o.y + o.arc * std::sin(3.14159265f * t);
    BuildPickup(o, 0, Vec3{x, y, start + i * o.spacing}, &group->transform);
  }
  return group;
}

zv::GameObject* SegmentBuilder::BuildObject(const TrackSegmentSpec& seg, const TrackObjectSpec& o, zv::Transform* parent,
                                            const std::unordered_map<std::string, zv::GameObject*>& alternatives) {
  (void)seg;
  zv::GameObject* go = nullptr;
  if (IsObstacleKind(o.kind))
    go = BuildObstacle(o, parent);
  else if (o.kind == "item")
    go = BuildPickup(o, ItemKindIndex(o.item), Vec3{TrackGeometry::LaneX(o.lane), o.y, o.z}, parent);
  else
    go = BuildCoinGroup(o, parent);
  if (!o.name.empty()) go->name = o.name;
  // A name not found among the alternatives leaves objectOther null. A coin group's root has
  // neither a BarrierController nor an ItemInformation, so the link has no effect on groups.
  if (!o.other.empty()) {
    auto it = alternatives.find(o.other);
    zv::GameObject* other = it == alternatives.end() ? nullptr : it->second;
    if (auto* bc = go->GetComponent<BarrierController>()) bc->objectOther = other;
    if (auto* item = go->GetComponent<ItemInformation>()) item->objectOther = other;
  }
  return go;
}

void SegmentBuilder::BuildGround(const TrackSegmentSpec& seg, const TrackLook& look, zv::GameObject* root) {
  zv::Engine& e = zv::Engine::Get();
  const float L = seg.length;
  if (!seg.raised) {
    zv::GameObject* ground = e.CreateGameObject("Ground", &root->transform);
    ground->layer = art::Layers::kTerrain;
    // The collider comes before the mesh check so that the runner has ground in headless runs too.
    // This object isn't scaled, so the box gets its real size below.
    AddBoxCollider(ground, false);
    // The street's collider: 15 x 1 x L with its top at y = 0.
    auto* box = ground->GetComponent<zv::BoxCollider>();
    box->size = Vec3{2 * TrackGeometry::kRoadHalfWidth, 1.0f, L};
    box->center = Vec3{0, -0.5f, 0};
    if (!withMeshes) return;
    zv::MeshBuilder b;
    b.Box(Vec3{0, -0.5f, 0}, Vec3{2 * TrackGeometry::kRoadHalfWidth, 1.0f, L}, look.ground);
    // Dashes are 3 long and repeat every 6, beginning 2 units in from the near end: a length of 20
    // has them at -8, -2 and 4. They rise 0.02 above the road so that they don't share its
    // surface.
    for (float lx : {-2.5f, 2.5f})
      for (float z = -0.5f * L + 2; z < 0.5f * L; z += 6) b.Box(Vec3{lx, 0.01f, z}, Vec3{0.25f, 0.02f, 3.0f}, look.groundLine);
    for (float side : {-1.0f, 1.0f}) b.Box(Vec3{side * 7.9f, 0.15f, 0}, Vec3{0.8f, 0.3f, L}, look.sideB);
    AddMesh(ground, b.Build());
    return;
  }
  // Raised tiles: a tile per 10 units on a pillar; the ones that give way stand apart.
  for (float z = -0.5f * L + 5; z < 0.5f * L; z += 10) {
    bool collapses = false;
    // A collapse position picks the tile whose centre is less than 5 away. With length 30 the
    // centres are -10, 0 and 10, so 3 picks the middle one; a value of exactly 5 lies on the seam
    // and picks neither neighbour.
    for (float c : seg.collapse) collapses = collapses || std::fabs(c - z) < 5;
    zv::GameObject* tile = Part(&root->transform, collapses ? "TileCollapse" : "Tile", Vec3{0, -0.5f, z},
                                Vec3{15.0f, 1.0f, 9.6f}, collapses ? look.accent : look.ground);
    tile->layer = art::Layers::kTerrain;
    AddBoxCollider(tile, false);
    // The pillar reaches from -11 up to -1, the tile's underside. It is a child of the root, not
    // of the tile, so the tile's scale doesn't distort it.
    Part(&root->transform, "Pillar", Vec3{0, -6.0f, z}, Vec3{2.0f, 10.0f, 2.0f}, look.sideB);
  }
}

void SegmentBuilder::BuildSides(const TrackSegmentSpec& seg, const TrackLook& look, zv::GameObject* root) {
  zv::Engine& e = zv::Engine::Get();
  zv::GameObject* sides = e.CreateGameObject("TwoSide", &root->transform);
  // Build adds the TerrainInformation before calling this, and the link is made before the mesh
  // check, so objectTwoSide is set in headless runs as well.
  if (auto* info = root->GetComponent<TerrainInformation>()) info->objectTwoSide = sides;
  if (!withMeshes) return;
  const float L = seg.length;
  zv::MeshBuilder b;
  // The market's lanterns, in as many groups as the flicker has materials.
  zv::MeshBuilder glow[world_distance::kLanternMaterials];
  bool anyGlow = false;
  for (float side : {-1.0f, 1.0f}) {
    // Seeding from the code and the side gives a segment the same dressing on every build, while
    // its two sides differ.
    uint32_t h = Hash(seg.code, side < 0 ? 1 : 2);
    for (float z = -0.5f * L + 4; z < 0.5f * L; z += 8) {
      h = h * 1103515245u + 12345u;
      // Ten bits from the upper half of the generator's state give r from 0 to 1 inclusive. The
      // low bits of such a generator repeat after short cycles and would show as a pattern along
      // the road.
      float r = static_cast<float>((h >> 16) & 1023) / 1023.0f;
      Color c = Color::Lerp(look.sideA, look.sideB, r);
      if (look.name == "city") {
        float height = 8 + 14 * r;
        b.Box(Vec3{side * 15.0f, 0.5f * height, z}, Vec3{9.0f, height, 7.5f}, c);
        // Window bands sit every 3 units and stop 1 unit below the roof: the lowest house, 8 high,
        // has them at 3 and 6. Their x of 10.45 places them just in front of the house's face at
        // 10.5.
        for (float wy = 3; wy < height - 1; wy += 3) b.Box(Vec3{side * 10.45f, wy, z}, Vec3{0.1f, 1.0f, 5.0f}, look.accent);
      } else if (look.name == "rail") {
        b.Box(Vec3{side * 12.0f, 1.3f, z}, Vec3{5.5f, 2.6f, 7.0f}, c);
        if (r > 0.5f) b.Box(Vec3{side * 12.0f, 3.9f, z}, Vec3{5.5f, 2.6f, 7.0f}, Color::Lerp(c, look.accent, 0.5f));
        b.Box(Vec3{side * 9.0f, 0.8f, z}, Vec3{0.15f, 1.6f, 8.0f}, look.groundLine);  // fence
      } else if (look.name == "market") {
        b.Box(Vec3{side * 11.5f, 1.2f, z}, Vec3{4.0f, 2.4f, 6.0f}, c);
        b.Box(Vec3{side * 11.0f, 2.8f, z}, Vec3{5.0f, 0.3f, 6.6f}, r > 0.5f ? look.accent : look.groundLine);  // awning
        glow[(h >> 8) % world_distance::kLanternMaterials].Box(Vec3{side * 9.0f, 5.0f, z}, Vec3{0.7f, 0.9f, 0.7f},
                                                               r > 0.5f ? look.accent : Color::Hex(0xFFD56B));
        anyGlow = true;
      } else {
        b.Box(Vec3{side * 14.0f, -3.0f + 6 * r, z}, Vec3{3.0f, 3.0f, 3.0f}, c);  // floating blocks of the bonus sky
      }
    }
  }
  AddMesh(sides, b.Build());
  if (anyGlow)
    for (int i = 0; i < world_distance::kLanternMaterials; ++i) {
      // A short segment may leave some groups without a lantern, and those get no object.
      if (glow[i].vertexCount() == 0) continue;
      zv::GameObject* lanterns = e.CreateGameObject("Lanterns", &sides->transform);
      lanterns->layer = art::Layers::kNight;
      lanterns->AddComponent<zv::MeshRenderer>(glow[i].Build(), world_distance::LanternMaterial(i));
    }
}

zv::GameObject* SegmentBuilder::Build(const TrackSegmentSpec& recipe, zv::Transform* parent) {
  zv::Engine& e = zv::Engine::Get();
  const TrackLook* look = content_.FindLook(recipe.look);
  static const TrackLook kPlain{};
  // An unknown look falls back to a default-built TrackLook instead of failing the build.
  if (!look) look = &kPlain;
  zv::GameObject* root = e.CreateGameObject(recipe.code, parent);
  auto* info = root->AddComponent<TerrainInformation>();
  info->codeTerrain = recipe.code;
  info->lengthTerrain = recipe.length;
  info->listTerrainRan = recipe.variants;
  info->percentRan = recipe.percentRan;
  info->supportMenu = recipe.supportMenu;
  BuildGround(recipe, *look, root);
  BuildSides(recipe, *look, root);
  zv::GameObject* displays = e.CreateGameObject("Displays", &root->transform);
  zv::GameObject* insteads = e.CreateGameObject("Insteads", &root->transform);
  zv::GameObject* coins = e.CreateGameObject("Coins", &root->transform);
  zv::GameObject* coinInsteads = e.CreateGameObject("CoinInsteads", &root->transform);
  info->containDisplays = displays;
  info->containInsteads = insteads;
  info->coinDisplays = coins;
  info->coinInsteads = coinInsteads;
  // Alternatives first, so the objects that name them can point at them.
  std::unordered_map<std::string, zv::GameObject*> alternatives;
  std::unordered_map<std::string, zv::GameObject*> none;
  // Alternatives receive the empty map, so they can't have alternatives themselves. Both instead
  // lists write to one map; when a name occurs twice, the later entry wins, and a coin group
  // therefore replaces an obstacle of that name.
  for (const TrackObjectSpec& o : recipe.insteads) alternatives[o.name] = BuildObject(recipe, o, &insteads->transform, none);
  for (const TrackObjectSpec& o : recipe.coinInsteads) {
    zv::GameObject* group = BuildCoinGroup(o, &coinInsteads->transform);
    group->name = o.name;
    alternatives[o.name] = group;
  }
  for (const TrackObjectSpec& o : recipe.objects) BuildObject(recipe, o, &displays->transform, alternatives);
  for (const TrackObjectSpec& o : recipe.objects) {
    if (o.kind != "tunnel") continue;
    // A tunnel's ends carry the markers that lock and free the head start.
    TrackObjectSpec marker;
    marker.y = 1.0f;
    // Both markers are siblings of the tunnel under Displays. A tunnel at z = 10 with length 20
    // gets its start marker at 0 and its end marker at 20.
    BuildPickup(marker, ItemKindIndex("startTunner"), Vec3{0, 1, o.z - 0.5f * o.length}, &displays->transform);
    BuildPickup(marker, ItemKindIndex("endTunner"), Vec3{0, 1, o.z + 0.5f * o.length}, &displays->transform);
  }
  for (const TrackObjectSpec& o : recipe.objects) {
    if (o.kind != "gate") continue;
    TrackObjectSpec marker;
    BuildPickup(marker, ItemKindIndex("nextGate"), Vec3{0, 3, o.z}, &displays->transform);
  }
  for (const TrackObjectSpec& o : recipe.coins) BuildCoinGroup(o, &coins->transform);
  return root;
}

zv::GameObject* SegmentBuilder::BuildTemplates(zv::Transform* parent, std::vector<zv::Ref<zv::GameObject>>& templates) {
  zv::GameObject* holder = zv::Engine::Get().CreateGameObject("SegmentTemplates", parent);
  // The holder is switched off before anything is built under it, so the templates never run as
  // part of the live track.
  holder->SetActive(false);
  // Templates are appended without clearing the vector, so the caller should pass an empty one if
  // indices are to match the content's segment order.
  for (const TrackSegmentSpec& s : content_.segments) templates.push_back(Build(s, &holder->transform));
  return holder;
}

void ConfigureTrack(const TrackContent& content, const std::vector<zv::Ref<zv::GameObject>>& templates,
                    CreatePoolTerrains& pool, TerrainController* controller) {
  pool.listTypeTerrain = templates;
  // Scenes are appended one by one, so the old list must go first for a repeated call to give the
  // same result.
  pool.listSceneTerrain.clear();
  for (const TrackSceneSpec& scene : content.scenes) pool.listSceneTerrain.emplace_back(scene.codes);
  // Without a controller only the pool is set up.
  if (!controller) return;
  controller->listIndexScenesNormal = content.NormalSceneIndices();
  controller->listIndexScenesBonus = content.BonusSceneIndices();
  controller->maxShowTerrainFront = content.maxShowTerrainFront;
  controller->maxShowTerrainBack = content.maxShowTerrainBack;
  controller->numEditSpeed = content.numEditSpeed;
  controller->pointBySpeed = content.pointBySpeed;
  controller->timeChangeSpeed = content.timeChangeSpeed;
  controller->stepSpeedMove = content.stepSpeedMove;
  controller->destanShowMore = content.destanShowMore;
  // Bind comes last, when the pool's lists and all the controller's values are in place.
  controller->Bind();
}
