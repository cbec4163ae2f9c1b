// The soft shadow (see soft_shadow.h).
#include "track/soft_shadow.h"

#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/render/ground_shadows.h"
#include "platform/time/time.h"

namespace {
// Works out a ground height each late update, then shrinks and fades one disc by the height above
// it. With the default fadeHeight of 14, a height of 7 gives k 0.5, so 0.775 of the radius and
// half the alpha.
constexpr float kSettleSeconds = 0.1f;  // level this long: standing on something
}

void SoftShadow::LateUpdate() {
  zv::Transform* t = transform();
  if (followFirstChild && t->childCount() > 0 && !t->GetChild(0)->gameObject()->activeSelf()) return;
  const zv::Vec3 p = t->position();
  if (!trackLanding) {
    ground_ = p.y - drop;
  } else {
    const float dt = zv::Time::deltaTime;
    if (!hasLast_) {
      hasLast_ = true;
      ground_ = p.y;
    }
    // A move of 0.002 or more restarts the count, so the brief top of a jump is not taken as
    // ground.
    if (std::fabs(p.y - lastY_) < 0.002f) levelSeconds_ += dt;
    else levelSeconds_ = 0;
    lastY_ = p.y;
    const bool flying = inFlight && inFlight();
    if (flying) ground_ = floorY;
    else if (levelSeconds_ >= kSettleSeconds) ground_ = p.y;
    else if (p.y < ground_ - 0.05f) ground_ = std::min(floorY, p.y);
  }
  const float height = std::max(0.0f, p.y - ground_);
  const float k = 1.0f - std::min(1.0f, height / fadeHeight);
  if (k <= 0) return;
  const float r = radius * (0.55f + 0.45f * k);
  zv::GroundShadows::Add({p.x, ground_, p.z}, r, r * stretchZ, alpha * k);
}
