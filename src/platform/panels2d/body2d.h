// 2D bodies for HUD panels on Box2D: a panel or button with a Body2D falls, is pushed
// and comes to rest on the panel below it or on a static floor. One world per canvas:
// put a PanelWorld2D on the canvas (or on any ancestor of the panels); every Body2D
// under it belongs to that world.
//
// Units are the UI's: reference pixels, y up, forces in kg * pixels / s^2, so a push
// of (1, -7000) on a 1 kg panel gives it 140 px/s downwards over one 0.02 s step. Inside,
// Box2D sees metre-scale boxes (pixelsPerMetre), rotation fixed; moving bodies are
// continuous ("bullet") and the fixed step is sub-stepped, so even hard pushes stack
// instead of passing through. The world steps in Phase::Physics; afterwards each
// body's position is written back into its object's transform (relative to the
// world's object; z is kept). Moving an object by code moves its body at the next step.
#pragma once
#include "platform/core/math.h"
#include "platform/object/component.h"
#include "platform/physics/native_handle.h"

namespace zv {

struct PanelWorldNative;
struct Body2DNative;

class PanelWorld2D : public ComponentT<PanelWorld2D> {
 public:
  float pixelsPerMetre = 100;
  Vec2 gravity{0, -9.81f};  // reference pixels / s^2
  int subSteps = 4;

  PanelWorld2D() = default;
  PanelWorld2D(const PanelWorld2D&) = default;
  ~PanelWorld2D() override;
  void OnEnable() override;
  void OnDisable() override;

  int bodyCount() const;

 private:
  friend class Body2D;
  friend struct Panel2DSystem;
  NativeHandle<PanelWorldNative> native_;
};

class Body2D : public ComponentT<Body2D> {
 public:
  Vec2 size{100, 100};  // reference pixels
  bool isStatic = false;
  float mass = 1;
  float gravityScale = 1;
  float linearDrag = 0;
  float friction = 0.2f;

  Body2D() = default;
  Body2D(const Body2D&) = default;
  ~Body2D() override;

  // Acts over the next fixed step.
  void AddForce(Vec2 force);
  Vec2 velocity() const;  // pixels / s
  void SetVelocity(Vec2 v);
  bool IsAwake() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PanelWorld2D;
  friend struct Panel2DSystem;
  void Bind(PanelWorld2D* world);
  void Unbind();
  NativeHandle<Body2DNative> native_;
  // The record for the next enable, made with the body (a copy makes its own),
  // so a panel first shown mid-run allocates nothing for it.
  struct SpareRecord {
    SpareRecord();
    SpareRecord(const SpareRecord&);
    SpareRecord& operator=(const SpareRecord&) = delete;
    ~SpareRecord();
    Body2DNative* ptr = nullptr;
  };
  SpareRecord spare_;
};

}  // namespace zv
