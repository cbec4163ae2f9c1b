// The runtime demo scene (`zorvane --demo`): everything the renderer, the
// particles and the UI offer, in the game's palette. Also used by the screenshot
// test and the render benchmark, so the scene is built by one function.
#include "app/demo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "art/icons.h"
#include "art/layers.h"
#include "platform/anim/particles.h"
#include "platform/core/log.h"
#include "platform/object/engine.h"
#include "platform/object/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll.h"
#include "platform/window/window.h"

namespace zv {

namespace {

// ART.md palette
constexpr uint32_t kCoinGold = 0xFFC83D, kCoinRim = 0xC98A12, kMagenta = 0xFF4FA3, kDanger = 0xE8413C;
constexpr uint32_t kRampGrey = 0x9AA0A8, kRampLight = 0xC7CCD2, kEdgeYellow = 0xF2D22E;
constexpr uint32_t kPanel = 0x1F3A68, kPanelRim = 0x4F7BC4, kGreen = 0x3CC46B, kSecondary = 0x5A6E8C;
constexpr uint32_t kOutline = 0x14213D, kAsphalt = 0x4A4F57, kSkyTop = 0x8FD3FF, kSkyLow = 0xE8F6FF;

class Spin : public ComponentT<Spin> {
 public:
  float degreesPerSecond = 180;
  // Scaling by deltaTime keeps the turn rate the same at any frame rate: 180 degrees a second is 3
  // degrees in a 1/60 s frame.
  void Update() override { transform()->Rotate({0, degreesPerSecond * Time::deltaTime, 0}); }
};

class SkyTurn : public ComponentT<SkyTurn> {
 public:
  float speed = 4;
  void Update() override {
    // The angle is computed from the total time, not added up per frame, so it cannot drift. The
    // test covers a scene without a sky.
    if (RenderSettings::skybox) RenderSettings::skybox->SetFloat("_Rotation", Time::time * speed);
  }
};

// Counts the score up as a run would, relabelling ten times a second.
class ScoreCounter : public ComponentT<ScoreCounter> {
 public:
  Ref<Label> label;
  // Matches the text BuildUI first puts on the label, so the counter carries on from what is
  // shown.
  int score = 12480;
  // Starting at zero makes the first Update count and relabel at once.
  float wait = 0;
  void Update() override {
    wait -= Time::deltaTime;
    if (wait > 0) return;
    wait = 0.1f;
    score += 7;
    char buf[16];
    // Padding to seven digits keeps the width steady: the first change reads 0012487. 16 bytes
    // hold any 32-bit int with its sign and terminator.
    std::snprintf(buf, sizeof buf, "%07d", score);
    // Without a label the count still goes on; just the text is skipped.
    if (Label* l = label.get()) l->text.assign(buf);
  }
};

// A rounded rectangle with a rim, for nine-sliced panels and buttons.
Sprite MakeRoundedSprite(const char* name, int size, float radius, Color fill, Color rim, float rimWidth) {
  Sprite s;
  s.name = name;
  s.width = s.height = size;
  // Four bytes per pixel in RGBA order, row after row.
  s.rgba.resize(static_cast<size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples the middle of the pixel, which keeps the shape symmetric within the sprite.
      float px = x + 0.5f, py = y + 0.5f;
      // Clamping finds the nearest point of the inner rectangle, and the distance to it is
      // straight along the edges and round at the corners. With size 64 and radius 18, pixel (0,
      // 0) clamps to (18, 18), about 24.7 away, so d is about -6.7 and the pixel is transparent.
      // Pixel (0, 32) is 17.5 away, so d is 0.5 and it is opaque rim.
      float cx = mathf::Clamp(px, radius, size - radius), cy = mathf::Clamp(py, radius, size - radius);
      float d = radius - std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));  // inside distance
      // Opacity rises from 0 at half a pixel outside the edge to 1 at half a pixel inside, which
      // smooths the outline.
      float alpha = mathf::Clamp01(d + 0.5f);
      // In the middle d equals the radius, so the fill shows only while rimWidth is no larger than
      // the radius.
      Color c = d < rimWidth ? rim : fill;
      uint8_t* p = &s.rgba[static_cast<size_t>((y * size + x) * 4)];
      p[0] = static_cast<uint8_t>(c.r * 255);
      p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255);
      // Edge coverage goes into alpha alone; the colour channels are not multiplied by it, so a
      // soft edge keeps its full colour.
      p[3] = static_cast<uint8_t>(c.a * alpha * 255);
    }
  return s;
}

// With a radius of half the size the inner rectangle shrinks to the centre point, which turns the
// rounded square into a circle. The rim is 8 percent of the size, about 10 pixels for a 128 pixel
// disc.
Sprite MakeDiscSprite(const char* name, int size, Color fill, Color rim) {
  return MakeRoundedSprite(name, size, size * 0.5f, fill, rim, size * 0.08f);
}

// The panel and the coin disc carry their own colours, while button and dot are white with a pale
// rim so that one sprite can serve under several Image colours.
struct DemoAssets {
  Sprite panel = MakeRoundedSprite("panel", 64, 18, Color::Hex(kPanel, 0.92f), Color::Hex(kPanelRim), 3);
  Sprite button = MakeRoundedSprite("button", 64, 18, {1, 1, 1, 1}, {0.85f, 0.85f, 0.85f, 1}, 3);
  Sprite disc = MakeDiscSprite("coin-disc", 128, Color::Hex(kCoinGold), Color::Hex(kCoinRim));
  Sprite dot = MakeDiscSprite("dot", 64, {1, 1, 1, 1}, {0.8f, 0.8f, 0.85f, 1});
};
// Built on the first call and kept until the program ends, because images are handed plain
// addresses of these sprites.
DemoAssets& Assets() {
  static DemoAssets a;
  return a;
}

GameObject* AddMesh(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vec3 position,
                    Transform* parent = nullptr) {
  GameObject* g = Engine::Get().CreateGameObject(name, parent);
  // The position is local: with a parent it is an offset from it, as for the runner's parts.
  g->transform.localPosition = position;
  g->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  return g;
}

// Puts the object on the UI layer and gives it a RectTransform, which the slider code fetches
// again to change its anchors.
GameObject* UIObject(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                     Vec2 pivot = {0.5f, 0.5f}) {
  GameObject* g = Engine::Get().CreateGameObject(name, parent);
  g->layer = art::Layers::kUI;
  g->AddComponent<RectTransform>()->Place(anchor, position, size, pivot);
  return g;
}

// The border of 20 is wider than the 18 pixel corners of the panel and button sprites, so the
// curves stay inside the corner slices. The image is returned so a caller can override this, as
// the slider does with 8.
Image* AddPanel(GameObject* g, const Sprite* sprite, Color color) {
  Image* img = g->AddComponent<Image>();
  img->sprite = sprite;
  img->type = ImageType::Sliced;
  img->sliceBorder = 20;
  img->color = color;
  return img;
}

Label* AddLabel(GameObject* g, const char* text, const char* font, int size, TextAlign align) {
  Label* l = g->AddComponent<Label>();
  l->text = text;
  l->font = font;
  l->fontSize = size;
  l->alignment = align;
  l->color = {1, 1, 1, 1};
  return l;
}

void BuildWorld() {
  // The settings are global, so what an earlier scene left in them is cleared before the new
  // values go in.
  RenderSettings::Reset();
  auto sky = std::make_shared<Material>(Color{1, 1, 1, 1}, MaterialKind::Sky);
  sky->skyTop = Color::Hex(kSkyTop);
  sky->skyHorizon = Color::Hex(kSkyLow);
  RenderSettings::skybox = sky;
  // Fog and horizon share one colour, so distant road and buildings fade into the sky without a
  // visible edge.
  RenderSettings::fogColor = Color::Hex(kSkyLow);
  RenderSettings::fogStartDistance = 45;
  RenderSettings::fogEndDistance = 150;
  RenderSettings::curvedWorld = {true, -1.2f, -0.8f, 6, 6};

  GameObject* cam = Engine::Get().CreateGameObject("MainCamera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = {0, 5.5f, -9};
  cam->transform.SetLocalEulerAngles({14, 0, 0});
  Camera* camera = cam->AddComponent<Camera>();
  // The last road segment ends at z 250, which is 259 units ahead of the camera at z -9, so the
  // whole road lies within 260.
  camera->farClipPlane = 260;
  cam->AddComponent<SkyTurn>();

  auto lit = std::make_shared<Material>(Color{1, 1, 1, 1});
  lit->name = "vertex-colour";
  // Coins have a material of their own because they glow a little; the rest of the world shares
  // the plain one and takes its colours from the meshes.
  auto coinMat = std::make_shared<Material>(Color{1, 1, 1, 1});
  coinMat->name = "coin";
  coinMat->emission = {0.18f, 0.12f, 0.0f, 1};

  // Road segments: asphalt, kerbs and dashed lane lines merged into one mesh.
  MeshBuilder seg;
  // Centred at -0.2 and 0.4 thick, the slab has its top at y 0, the height the other objects stand
  // on. Its length of 20 equals the spacing of the segments, so they join without gaps.
  seg.Box({0, -0.2f, 0}, {15, 0.4f, 20}, Color::Hex(kAsphalt));
  seg.Box({-7.9f, 0.1f, 0}, {0.8f, 0.5f, 20}, Color::Hex(kRampLight));
  seg.Box({7.9f, 0.1f, 0}, {0.8f, 0.5f, 20}, Color::Hex(kRampLight));
  // The lines lie halfway between the lanes at -5, 0 and 5. Dashes 5 long centred at z -5 and 5
  // leave gaps of 5, also across the joint between two segments.
  for (float x : {-2.5f, 2.5f})
    for (float z : {-5.0f, 5.0f}) seg.Box({x, 0.01f, z}, {0.18f, 0.02f, 5}, {0.95f, 0.95f, 0.95f, 1});
  auto segment = seg.Build();
  // The ground outside the road.
  auto verge = MeshBuilder().Box({0, -0.3f, 0}, {30, 0.4f, 20}, Color::Hex(0x6FAF5A)).Build();

  // The yellow strip is centred at 1.62, just above the ramp's full height of 1.6, so it stands
  // out from the surface and does not vanish into it.
  auto ramp = MeshBuilder()
                  .Wedge({0, 0.8f, 0}, {4, 1.6f, 6}, Color::Hex(kRampGrey))
                  .Box({0, 1.62f, 2.95f}, {4, 0.08f, 0.16f}, Color::Hex(kEdgeYellow))
                  .Build();
  MeshBuilder barrierB;
  barrierB.Box({-1.7f, 0.6f, 0}, {0.25f, 1.2f, 0.25f}, {0.9f, 0.9f, 0.9f, 1});
  barrierB.Box({1.7f, 0.6f, 0}, {0.25f, 1.2f, 0.25f}, {0.9f, 0.9f, 0.9f, 1});
  for (int i = 0; i < 6; ++i)
    barrierB.Box({-1.5f + 0.6f * i + 0.3f, 0.95f, 0}, {0.6f, 0.45f, 0.15f},
                 i % 2 ? Color{1, 1, 1, 1} : Color::Hex(kDanger));
  auto barrier = barrierB.Build();
  MeshBuilder trainB;
  trainB.Box({0, 1.9f, 0}, {3.6f, 3.4f, 16}, Color::Hex(0x3E7CB1));
  // This band is 0.1 wider than the body, so it stands out 0.05 on each side; faces in the same
  // plane would flicker.
  trainB.Box({0, 2.5f, 0}, {3.7f, 0.9f, 14}, Color::Hex(0x1B2A40));
  trainB.Box({0, 0.6f, -8.01f}, {3.6f, 0.35f, 0.05f}, Color::Hex(kDanger));
  trainB.Box({0, 0.1f, 0}, {3.0f, 0.2f, 15}, Color::Hex(0x2B2F45));
  auto train = trainB.Build();
  // The turn of 90 degrees about x lays the cylinder's axis along the road, so the flat face looks
  // at the camera. The gold disc is narrower but 0.04 thicker than the rim, so it rises 0.02 from
  // both faces.
  auto coin = MeshBuilder()
                  .Cylinder({}, 0.5f, 0.1f, Color::Hex(kCoinRim), Quat::Euler(90, 0, 0), 16)
                  .Cylinder({}, 0.38f, 0.14f, Color::Hex(kCoinGold), Quat::Euler(90, 0, 0), 16)
                  .Build();
  auto lamp = MeshBuilder()
                  .Cylinder({0, 2.5f, 0}, 0.12f, 5, Color::Hex(0x5A6E8C), {}, 6)
                  .Box({0, 5.05f, 0}, {0.9f, 0.18f, 0.4f}, Color::Hex(0x5A6E8C))
                  .Sphere({0, 4.85f, 0}, 0.2f, Color::Hex(0xFFD56B), 6, 4)
                  .Build();

  static const uint32_t kBuildingColours[] = {0xE8D5B7, 0xB7C9E8, 0xF2B6A0, 0xC7E3C1, 0xD9C2E8, 0xF5E6A8};
  std::vector<std::shared_ptr<Mesh>> buildings;
  for (int i = 0; i < 6; ++i) {
    // Heights run 6, 9, 12 and repeat, so the six colours give two buildings of each height.
    float h = 6 + 3.0f * (i % 3);
    MeshBuilder b;
    b.Box({0, h * 0.5f, 0}, {8, h, 9}, Color::Hex(kBuildingColours[i]));
    b.Box({0, h + 0.3f, 0}, {8.4f, 0.6f, 9.4f}, Color::Hex(kRampGrey));
    // Window bands start at y 2 and stop short of the last unit below the roof: a height of 6 gets
    // them at 2 and 4.5, a height of 12 at 2, 4.5, 7 and 9.5. Being 8.05 wide, they stand slightly
    // out of the 8 wide walls.
    for (float y = 2; y < h - 1; y += 2.5f) b.Box({0, y, 0}, {8.05f, 1.0f, 7}, Color::Hex(0x6E8FB5));
    buildings.push_back(b.Build());
  }

  for (int i = 0; i < 13; ++i) {
    // Comes to 20 times i, so the 13 segments are centred from z 0 to 240 and cover -10 to 250.
    float z = -10 + 20.0f * i + 10;
    AddMesh("Segment", segment, lit, {0, 0, z});
    AddMesh("Verge", verge, lit, {0, 0, z});
    for (float side : {-1.0f, 1.0f}) {
      AddMesh("Lamp", lamp, lit, {side * 8.6f, 0, z});
      for (int k = 0; k < 2; ++k) {
        // The right side starts three entries further on, so the two sides of the street differ:
        // at i 0 the left shows buildings 0 and 1, the right 3 and 4. Centres 10 apart with a
        // depth of 9 leave a gap of 1.
        GameObject* b = AddMesh("Building", buildings[static_cast<size_t>((i * 2 + k + (side > 0 ? 3 : 0)) % 6)], lit,
                                {side * 13.5f, 0, z - 5 + 10.0f * k});
        // The far-left block stands in the night layer, drawn darker.
        if (side < 0 && i >= 9) b->layer = art::Layers::kNight;
      }
    }
    // The first segment gets no obstacles or coins, since the runner stands there.
    if (i == 0) continue;
    // Obstacles by lane, a fixed pattern: ramp, barrier, train.
    int kind = i % 3;
    // 7 leaves a remainder of 1 when divided by 3, so the lane follows i % 3 just as kind does:
    // ramps stand at x -5, barriers at 0 and trains at 5. Changing the 7 to another number can
    // break that pairing.
    float lane = static_cast<float>((i * 7) % 3 - 1) * 5.0f;
    if (kind == 0) AddMesh("Ramp", ramp, lit, {lane, 0, z});
    if (kind == 1) AddMesh("Barrier", barrier, lit, {lane, 0, z});
    // Shifted by 2, the 16 long train covers z - 6 to z + 10 and ends exactly at the segment's far
    // edge.
    if (kind == 2) AddMesh("Train", train, lit, {lane, 0, z + 2});
    // A row of coins in another lane.
    float coinLane = lane + (lane >= 5 ? -5.0f : 5.0f);
    // Five coins 3 apart run from z - 6 to z + 6. They lie in the middle lane beside ramps and
    // trains, and in the right lane beside barriers.
    for (int c = 0; c < 5; ++c) {
      GameObject* g = AddMesh("Coin", coin, coinMat, {coinLane, 1.0f, z - 6 + 3.0f * c});
      g->AddComponent<Spin>()->degreesPerSecond = 120;
      // Each coin starts 25 degrees further round than the one before; as all turn at the same
      // speed, the row keeps that ripple.
      g->transform.Rotate({0, 25.0f * c, 0});
    }
  }

  // A stand-in runner: capsule body, big head, a cap in the boost colour.
  GameObject* runner = Engine::Get().CreateGameObject("Runner");
  runner->layer = art::Layers::kHero;
  runner->transform.localPosition = {0, 0, 0};
  // AddMesh does not set a layer and the parent's is not copied there, so the hero layer is set on
  // the returned object.
  AddMesh("Body", MeshBuilder()
                      .Capsule({0, 0.75f, 0}, 0.38f, 1.5f, Color::Hex(0x38D6F5), {}, 10)
                      .Box({-0.2f, 0.25f, 0}, {0.22f, 0.5f, 0.3f}, Color::Hex(0x2B2F45))
                      .Box({0.2f, 0.25f, 0}, {0.22f, 0.5f, 0.3f}, Color::Hex(0x2B2F45))
                      .Build(),
          lit, {}, &runner->transform)
      ->layer = art::Layers::kHero;
  AddMesh("Head", MeshBuilder()
                      .Sphere({0, 1.85f, 0}, 0.42f, Color::Hex(0xF2C9A0), 12, 8)
                      .Box({0, 2.18f, 0.1f}, {0.8f, 0.18f, 0.9f}, Color::Hex(kMagenta))
                      .Build(),
          lit, {}, &runner->transform)
      ->layer = art::Layers::kHero;
  AddMesh("Board", MeshBuilder().Box({0, 0.05f, 0}, {0.7f, 0.1f, 1.8f}, Color::Hex(kMagenta)).Build(), lit, {},
          &runner->transform);

  // Sparkles: a continuous gold fountain by the runner with a white child burst.
  GameObject* fx = Engine::Get().CreateGameObject("Sparkles");
  fx->transform.localPosition = {0, 0.3f, 1.0f};
  ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
  // 60 a second living at most 1.1 s means about 66 alive at once, well below the cap of 200 set
  // further down.
  ps->rateOverTime = 60;
  ps->startLifetime = {0.6f, 1.1f};
  ps->startSpeed = {3, 5};
  ps->startSize = {0.25f, 0.45f};
  ps->startColor = Color::Hex(kCoinGold);
  ps->gravity = 6;
  ps->coneAngle = 30;
  ps->additive = true;
  ps->maxParticles = 200;
  GameObject* child = Engine::Get().CreateGameObject("Burst", &fx->transform);
  ParticleSystem* burst = child->AddComponent<ParticleSystem>();
  // No steady emission here: the particles come from the bursts alone, 40 at the start and 25 half
  // a second later.
  burst->rateOverTime = 0;
  burst->bursts = {{0, 40}, {0.5f, 25}};
  burst->shape = ParticleShape::Sphere;
  burst->startSpeed = {2, 4};
  burst->startSize = {0.2f, 0.35f};
  burst->startLifetime = {0.5f, 0.9f};
  burst->startColor = {1, 1, 1, 1};
  burst->maxParticles = 200;
}

void BuildUI(DemoScene& out) {
  DemoAssets& art = Assets();
  GameObject* root = Engine::Get().CreateGameObject("Canvas");
  root->layer = art::Layers::kUI;
  root->AddComponent<Canvas>();
  Transform* ui = &root->transform;

  // HUD: score top right, coins beneath it.
  GameObject* score = UIObject("Score", ui, {1, 1}, {-16, -10}, {240, 52}, {1, 1});
  Label* scoreLabel = AddLabel(score, "0012480", "sans", 40, TextAlign::Right);
  scoreLabel->bold = true;
  scoreLabel->outline = 2;
  scoreLabel->outlineColor = Color::Hex(kOutline);
  score->AddComponent<ScoreCounter>()->label = scoreLabel;
  out.scoreLabel = scoreLabel;
  GameObject* coins = UIObject("Coins", ui, {1, 1}, {-16, -64}, {96, 40}, {1, 1});
  Label* coinLabel = AddLabel(coins, "1250", "sans", 30, TextAlign::Right);
  coinLabel->outline = 2;
  coinLabel->gradient = true;
  coinLabel->gradientTop = Color::Hex(0xFFF1A8);
  coinLabel->gradientBottom = Color::Hex(kCoinGold);
  const Sprite* coinSprite = art::GetIcon("coin");
  // The drawn disc steps in when there is no coin icon, so the coin counter and the radial image
  // below both have a sprite to show.
  if (!coinSprite) coinSprite = &art.disc;
  Image* coinIcon = UIObject("CoinIcon", &coins->transform, {0, 0.5f}, {-22, 0}, {36, 36})->AddComponent<Image>();
  coinIcon->sprite = coinSprite;
  // Decoration only, so it must not catch the pointer.
  coinIcon->raycastTarget = false;

  // The language panel: each name in its own font.
  struct Lang {
    const char* name;
    const char* font;
  };
  static const Lang kLanguages[] = {{"English", "sans"},   {"Русский", "sans"}, {"Français", "sans"},
                                    {"Deutsch", "sans"},  {"Español", "sans"}, {"Português", "sans"},
                                    {"العربية", "arabic"},    {"日本語", "cjk-jp"}, {"한국어", "cjk-kr"},
                                    {"中文", "cjk-sc"},    {"Tiếng Việt", "sans"}};
  GameObject* panel = UIObject("LanguagePanel", ui, {0.5f, 1}, {0, -112}, {440, 206}, {0.5f, 1});
  AddPanel(panel, &art.panel, {1, 1, 1, 1});
  for (int i = 0; i < 11; ++i) {
    // Six names fill the first column and the other five the second. Index 7 gives column 1, row
    // 1, so its cell sits at x 232, y -41. The loop's 11 has to match the length of the list.
    int col = i / 6, row = i % 6;
    // The font name decides the direction: the Arabic name is aligned right and its label is also
    // handed out separately.
    bool rtl = std::strcmp(kLanguages[i].font, "arabic") == 0;
    GameObject* cell = UIObject(kLanguages[i].name, &panel->transform, {0, 1}, {22.0f + col * 210, -10.0f - row * 31},
                                {190, 31}, {0, 1});
    Label* l = AddLabel(cell, kLanguages[i].name, kLanguages[i].font, 22, rtl ? TextAlign::Right : TextAlign::Left);
    out.languageLabels.push_back(l);
    if (rtl) out.arabicLabel = l;
  }

  // Bottom row: a radial fill, a play button and a slider.
  GameObject* radialBack = UIObject("RadialBack", ui, {0, 0}, {70, 80}, {96, 96});
  Image* back = radialBack->AddComponent<Image>();
  back->sprite = &art.dot;
  back->color = Color::Hex(kSecondary);
  // 84 units inside a backing of 96 leave a ring of 6 visible around the fill.
  Image* radial = UIObject("Radial", &radialBack->transform, {0.5f, 0.5f}, {0, 0}, {84, 84})->AddComponent<Image>();
  radial->sprite = coinSprite;
  radial->type = ImageType::Filled;
  radial->fillMethod = FillMethod::Radial360;
  radial->fillOrigin = 2;
  radial->fillAmount = 0.7f;
  out.radialImage = radial;

  GameObject* play = UIObject("PlayButton", ui, {0.5f, 0}, {0, 80}, {150, 72});
  AddPanel(play, &art.button, Color::Hex(kGreen));
  Button* button = play->AddComponent<Button>();
  DemoScene* scene = &out;
  // The listener keeps the address of the caller's DemoScene, so that object must stay where it is
  // for as long as the button can be clicked. The particles are looked up by name at each click,
  // so a missing Sparkles object just means that only the click is counted.
  button->AddListener([scene] {
    ++scene->buttonClicks;
    if (GameObject* fx = GameObject::Find("Sparkles"))
      if (auto* ps = fx->GetComponent<ParticleSystem>()) {
        // Stopping comes first so that a click while the fountain is running starts it afresh.
        ps->Stop(true, true);
        ps->Play(true);
      }
  });
  out.button = button;
  Label* playText = AddLabel(UIObject("Text", &play->transform, {0.5f, 0.5f}, {0, 0}, {150, 72}), "PLAY", "sans", 32,
                             TextAlign::Center);
  playText->bold = true;
  playText->outline = 2;

  GameObject* sliderObj = UIObject("Slider", ui, {1, 0}, {-24, 80}, {150, 40}, {1, 0.5f});
  Slider* slider = sliderObj->AddComponent<Slider>();
  GameObject* track = UIObject("Track", &sliderObj->transform, {0.5f, 0.5f}, {0, 0}, {150, 16});
  // Two borders of 8 just fit the track's height of 16; the 20 that AddPanel sets would overlap.
  AddPanel(track, &art.button, Color::Hex(kSecondary))->sliceBorder = 8;
  // Anchors at 0 and 1 tie the track to the slider's full width, so the sizeDelta below adds 0 to
  // it. Vertically both anchors are 0.5, so there 16 is the plain height.
  track->GetComponent<RectTransform>()->anchorMin = {0, 0.5f};
  track->GetComponent<RectTransform>()->anchorMax = {1, 0.5f};
  track->GetComponent<RectTransform>()->sizeDelta = {0, 16};
  GameObject* fillArea = UIObject("FillArea", &sliderObj->transform, {0, 0}, {0, 0}, {0, 0});
  fillArea->GetComponent<RectTransform>()->Stretch(0, 12, 0, 12);
  GameObject* fill = UIObject("Fill", &fillArea->transform, {0, 0}, {0, 0}, {0, 0});
  fill->GetComponent<RectTransform>()->Stretch();
  AddPanel(fill, &art.button, Color::Hex(kMagenta))->sliceBorder = 8;
  // Fill and handle are both left out of pointer hits, so a press on them falls through to the
  // track behind.
  fill->GetComponent<Image>()->raycastTarget = false;
  GameObject* handle = UIObject("Handle", &fillArea->transform, {0.5f, 0.5f}, {0, 0}, {34, 34});
  Image* handleImage = handle->AddComponent<Image>();
  handleImage->sprite = &art.dot;
  handleImage->raycastTarget = false;
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  slider->value = 0.6f;
  // At the starting value of 0.6 this gives -1.2, the number BuildWorld puts in curvedWorld, so
  // the first touch of the slider does not make the road jump. The ends of a 0 to 1 range give 0.3
  // and -2.2.
  slider->onValueChanged.push_back([](float v) { RenderSettings::curvedWorld.xBend = -2.5f * v + 0.3f; });
  out.slider = slider;
}

}  // namespace

// Assigning a fresh DemoScene clears the click count, the label list and the pointers of an
// earlier build, which languageLabels would otherwise pile up.
void BuildDemoScene(DemoScene& out) {
  out = DemoScene{};
  BuildWorld();
  BuildUI(out);
}

// The result is meant as an exit status: 1 when no window opens, 0 once the loop has ended.
int RunDemo(const DemoOptions& options) {
  Window window;
  if (!window.Open(options.width, options.height, "Zorvane demo", options.headless)) {
    std::fprintf(stderr, "demo: no window could be opened (try SDL_VIDEODRIVER=offscreen)\n");
    return 1;
  }
  if (options.fullscreen) window.SetFullscreen(true);
  // Declared outside the loop call so that it outlives every frame in which the play button's
  // listener may write to it.
  DemoScene scene;
  BuildDemoScene(scene);
  LoopOptions loop;
  // Headless runs do not follow the wall clock, so their pace does not depend on the machine's
  // speed.
  loop.useRealTime = !options.headless;
  loop.maxFrames = options.frames;
  loop.screenshotPath = options.screenshotPath;
  loop.screenshotFrame = options.screenshotFrame;
  // Headless without a screenshot or a frame count would never end.
  if (options.headless && options.screenshotPath.empty() && options.frames < 0) loop.maxFrames = 300;
  int frames = RunMainLoop(window, loop);
  std::printf("demo: %d frames\n", frames);
  return 0;
}

}  // namespace zv
