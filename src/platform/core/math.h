// Small vector, quaternion and colour types used across the runtime and the game.
// World frame: x right, y up, z forward (left-handed); Euler angles in degrees,
// applied z, then x, then y. Angles read back lie in [0, 360).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zv {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  // Compares components exactly, with no tolerance, so values that went through different
  // arithmetic may differ.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // Skips the square root; enough for comparing distances, provided the limit is squared too.
  float SqrLength() const { return x * x + y * y + z * z; }
  // A vector too short to have a usable direction gives zero instead of a huge or undefined
  // result, so the length of the result is 1 or 0.
  Vec3 Normalized() const { float l = Length(); return l > 1e-8f ? *this / l : Vec3{}; }
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: Right crossed with Up gives Forward, and swapping
  // them gives its opposite.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  // Leaves t unclamped, so values outside 0 to 1 carry on past the ends, unlike mathf::Lerp.
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxStep) {
    Vec3 d = target - cur;
    float len = d.Length();
    // Returning target itself makes arrival exact, so callers can test for equality. The second
    // check prevents a division by zero when the points coincide and maxStep is negative.
    if (len <= maxStep || len < 1e-9f) return target;
    return cur + d / len * maxStep;
  }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// A rotation, assumed to have unit length by the vector product, Inverse, EulerAngles and Angle.
// The default value is no rotation.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {}; }
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    // Quaternions store half the angle: 90 degrees about Up gives y and w of about 0.707.
    float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Combines two rotations so that the right-hand one applies first; swapping the operands
  // generally changes the result.
  constexpr Quat operator*(Quat b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
            w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  // Rotates a vector with two cross products instead of building a matrix. For 90 degrees about Up
  // and v = Forward, t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last term adds (0, 0, -1),
  // which leaves Right.
  Vec3 operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
  }
  // Flipping the vector part undoes the rotation only at unit length, as there is no division by
  // the squared length.
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
  // Rotation of z degrees about z, then x about x, then y about y.
  static Quat Euler(Vec3 deg) {
    return AngleAxis(deg.y, Vec3::Up()) * AngleAxis(deg.x, Vec3::Right()) *
           AngleAxis(deg.z, Vec3::Forward());
  }
  static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
  // Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;
  static Quat Slerp(Quat a, Quat b, float t);
  // The angle between two rotations in degrees, 0 to 180, whichever sign each quaternion carries.
  static float Angle(Quat a, Quat b);
  // Compares stored components, so a quaternion and its negation count as different although they
  // rotate alike.
  constexpr bool operator==(const Quat&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Reads red from the highest of the three bytes: 0xFF8000 gives 1, about 0.502 and 0. Bits above
  // the lowest 24 are ignored, so alpha comes only from its own argument.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
  }
  // Blends alpha along with the colours and does not clamp t.
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  constexpr bool operator==(const Color&) const = default;
};

namespace mathf {
// The upper limit is applied last, so it wins if the limits are reversed.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// The scalar form lands exactly on target once it is within maxStep, so it does not oscillate
// around it.
inline float MoveTowards(float cur, float target, float maxStep) {
  if (std::fabs(target - cur) <= maxStep) return target;
  return cur + (target > cur ? maxStep : -maxStep);
}
// Nearest whole number; an exact half goes to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(double v);
// Wraps t into 0 to length, negatives included; length must be above zero.
float Repeat(float t, float length);
// Here t is the fraction of the way, not a position between from and to. With from 0, to 10 and t
// 0.25, the eased fraction is 0.15625 and the result 1.5625.
float SmoothStep(float from, float to, float t);
// Critically damped spring towards a target (the usual game-engine SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
}  // namespace mathf

}  // namespace zv
