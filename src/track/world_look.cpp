// The world-look components.
#include "track/world_look.h"

#include <algorithm>

#include "platform/core/random.h"
#include "platform/object/engine.h"
#include "platform/time/time.h"
#include "state/modules.h"

namespace {
// One drifting value: a new random step when at rest, else a step and a clamp.
void Drift(float& value, float lo, float hi, zv::Vec2 stepRange, bool& moving, float& step) {
  // The step is drawn once per stretch, and this call leaves the value alone. A range of -0.01 to
  // 0.01 at speedGame 0.5 gives a step between -0.005 and 0.005, kept until a bound is passed.
  if (!moving) {
    step = zv::Random::Range(stepRange.x, stepRange.y) * Modules::speedGame;
    moving = true;
    return;
  }
  value += step;
  // Passing a bound ends the stretch: with an upper bound of 2, 1.996 plus 0.005 is set back to 2,
  // and the next call draws a new step.
  if (value > hi) {
    value = hi;
    moving = false;
  } else if (value < lo) {
    value = lo;
    moving = false;
  }
}
}  // namespace

void CurvedController::Start() {
  if (Modules::curvedWorld == 0) {
    gameObject()->SetActive(false);
    return;
  }
  // A pointer set before the start is kept; otherwise the drift writes straight into the
  // renderer's own values.
  if (!myCurved) myCurved = &world_look::CurvedWorld();
}

void CurvedController::FixedUpdate() {
  // Outside play the curvature stays where it is, and the stored steps carry on when play resumes.
  if (!myCurved || Modules::statusGame != StatusGame::play) return;
  Drift(myCurved->xBend, minXBend, maxXBend, speedXBend, mesRunXBend, valueXBend);
  Drift(myCurved->yBend, minYBend, maxYBend, speedYBend, mesRunYBend, valueYBend);
  Drift(myCurved->xBias, minXBias, maxXBias, speedXBias, mesRunXBias, valueXBias);
  Drift(myCurved->yBias, minYBias, maxYBias, speedYBias, mesRunYBias, valueYBias);
}

// FixedUpdate leaves the fog as last thinned when flyScene ends, so this call brings back the full
// distances and colour.
void ChangeHeightFog::ResetValue() {
  world_look::SetFog(fogOrigin.x, fogOrigin.y);
  if (matBGFakeCity) matBGFakeCity->color = colorOrigin;
}

void ChangeHeightFog::FixedUpdate() {
  zv::GameObject* hero = Modules::mainCharacter.get();
  if (!hero || Modules::statusGame != StatusGame::flyScene) return;
  // h is the share of maxHeight climbed. With the defaults, y 25 gives 0.5 and fog from 35 to 65;
  // from y 50 up the minimum of 0 and 30 holds.
  float h = hero->transform.position().y / maxHeight;
  world_look::SetFog(std::max(fogMinValue.x, fogOrigin.x * (1 - h)), std::max(fogMinValue.y, fogOrigin.y * (1 - h)));
  if (matBGFakeCity) {
    zv::Color c = colorOrigin;
    // Above maxHeight h exceeds 1, so the alpha is held at 0.
    c.a = std::max(0.0f, 1 - h);
    matBGFakeCity->color = c;
  }
}

void RotateSkyBox::Update() {
  if (Modules::reducedEffect > 1 || !myMatSky) return;
  // The angle comes from the clock, not from a running sum, so skipped updates leave no lag.
  myMatSky->rotation = zv::Time::time * speed;
}

// Invoke finds the method by this name, so the strings must match.
ChangeLightFence::ChangeLightFence() { Method("UpdateNewLight", &ChangeLightFence::UpdateNewLight); }

void ChangeLightFence::Show(const std::shared_ptr<LookMaterial>& m) {
  lightNow = m;
  world_look::SetRendererMaterial(myMesh.get(), m);
}

void ChangeLightFence::Start() {
  lightRedNow = true;
  Show(lightRed);
  Invoke("UpdateNewLight", zv::Random::Range(timeChange.x, timeChange.y));
}

// With a yellow material the order is red, green, yellow, red, green, red; without one, red and
// green alternate. Each change books the next.
void ChangeLightFence::UpdateNewLight() {
  if (lightRedNow) {
    Show(lightGreen);
    lightRedNow = false;
  } else if (lightYellow && !lightYellowNow) {
    // Yellow shows only in a light's first cycle.
    Show(lightYellow);
    lightYellowNow = true;
  } else {
    Show(lightRed);
    lightRedNow = true;
  }
  Invoke("UpdateNewLight", zv::Random::Range(timeChange.x, timeChange.y));
}

void ShadowFixed::SetActiveShadow(bool show) {
  if (shadowShow) shadowShow->SetActive(show);
}

void ShadowFixed::RemoveShadow() {
  if (shadowShow) zv::Destroy(shadowShow.get());
  // With the reference cleared, a later Update can make a new copy.
  shadowShow.reset();
}

void ShadowFixed::Update() {
  zv::GameObject* main = Modules::containMainGame.get();
  zv::GameObject* high = Modules::containHighScore.get();
  bool highActive = high && high->activeInHierarchy();
  if (!(main && main->activeInHierarchy()) && !highActive) return;
  if (Modules::statusGame == StatusGame::bonusEffect) {
    SetActiveShadow(false);
    return;
  }
  if (!pointRaycast) return;
  if (!world_look::RaycastDown(pointRaycast->transform.position(), 50.0f, colliderAllow, hit)) {
    SetActiveShadow(false);
    return;
  }
  // The copy is made once, at the first hit. The check at the top guarantees that main exists here
  // when the high score container is not active.
  if (!shadowShow && fakeShadow) {
    zv::GameObject* copy = zv::Instantiate(fakeShadow.get(), hit, zv::Quat{});
    copy->transform.SetParent(&(highActive ? high : main)->transform, true);
    shadowShow = copy;
  }
  if (zv::GameObject* s = shadowShow.get()) {
    // The small lift keeps the shadow out of the ground's own plane.
    s->transform.SetPosition(hit + zv::Vec3{0, 0.1f, 0});
    s->SetActive(true);
  }
}

void AddChangeMesh::Start() {
  if (objectCheck) zv::Instantiate(objectCheck.get(), transform());
}
