/*
 * Reads angles back from quaternions, blends and compares rotations, and rounds, wraps and smooths
 * scalars. Nothing is remembered between calls: SmoothDamp's velocity belongs to the caller, who
 * passes it back each step. Slerp and SmoothStep clamp t first, so values outside 0 to 1 give an
 * endpoint.
 */
#include "platform/core/math.h"

#include <cmath>

namespace zv {

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz. Row/column terms of the rotation matrix.
  float m12 = 2 * (y * z - w * x);  // -sin(x)
  float sx = -m12;
  // Rounding can push the sine just past 1, where asin would return NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    float m02 = 2 * (x * z + w * y);
    float m22 = 1 - 2 * (x * x + y * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: fold the z rotation into y.
    ez = 0;
    ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = mathf::Clamp01(t);
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negation are the same rotation; flipping one takes the shorter arc.
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  float wa, wb;
  // For nearly equal rotations sin(th) nears zero, so plain linear weights replace the division;
  // the normalisation below restores unit length.
  if (d > 0.9995f) {
    wa = 1 - t;
    wb = t;
  } else {
    float th = std::acos(d), s = std::sin(th);
    wa = std::sin((1 - t) * th) / s;
    wb = std::sin(t * th) / s;
  }
  Quat r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  return {r.x / n, r.y / n, r.z / n, r.w / n};
}

float Quat::Angle(Quat a, Quat b) {
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

namespace mathf {

int RoundToInt(double v) {
  double f = std::floor(v);
  double diff = v - f;
  if (diff > 0.5) return static_cast<int>(f + 1);
  if (diff < 0.5) return static_cast<int>(f);
  // Exact halves only: -2.5 floors to -3, which is odd, so the result is -2.
  long long fi = static_cast<long long>(f);
  return static_cast<int>((fi % 2 == 0) ? f : f + 1);
}

float Repeat(float t, float length) {
  // Flooring makes negatives wrap upwards: -1 with length 3 gives 2.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  // When maxSpeed limits the change, the spring aims at this nearer point; original keeps the real
  // goal.
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True once the step passes the goal. Moving from 0 to 10 and reaching 10.2 returns 10 and stops
  // the velocity.
  if ((original - current > 0.0f) == (out > original)) {
    out = original;
    velocity = (out - original) / deltaTime;
  }
  return out;
}

}  // namespace mathf
}  // namespace zv
