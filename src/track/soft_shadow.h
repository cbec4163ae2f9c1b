// SoftShadow: a soft round shadow on the ground under its object (drawn by the
// renderer's ground shadows), smaller and fainter the higher the object is. Looks
// only: it reads transforms and writes nothing the run reads.
//
// Where the ground is: a pickup floats a fixed height (`drop`) above what it lies on.
// Something that runs and jumps (trackLanding) takes the height where it last stayed
// level as its ground, never above itself; while `inFlight` says it is flying, or once
// it has fallen below that height, the ground is the street (floorY).
#pragma once
#include "platform/object/component.h"

class SoftShadow : public zv::ComponentT<SoftShadow> {
 public:
  float radius = 0.7f;
  float stretchZ = 1.0f;    // the disc's length along the road over its width
  float alpha = 0.45f;
  float drop = 1.0f;        // height above the ground (without trackLanding)
  float fadeHeight = 14.0f; // gone this high above the ground
  bool trackLanding = false;
  float floorY = 0;
  bool (*inFlight)() = nullptr;
  // The first child's being hidden hides the shadow too (a coin not yet revealed).
  bool followFirstChild = false;

  void LateUpdate() override;
  // The ground under the object this frame.
  float groundY() const { return ground_; }

 private:
  float ground_ = 0;
  float lastY_ = 0;
  float levelSeconds_ = 0;
  bool hasLast_ = false;
};
