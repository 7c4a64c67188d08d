/*
 * Scalar, vector and quaternion helpers plus the evaluation of key curves, all without state;
 * SmoothDamp's velocity is held by its caller. Angles are degrees at the interface and radians
 * inside the trigonometry. Degenerate input such as a zero vector or parallel directions is caught
 * before a division or a cross product would turn it into NaN, and gets a fixed answer, often zero
 * or the identity.
 */
#include "platform/math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace platform::math {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// Equal ends would divide by zero.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// floor rounds down, so negatives wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp
// holds rounding errors inside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float DeltaAngle(float current, float target) {
  // From 10 to 350 the wrapped difference is 340, which becomes -20; from 350 to 10 it is 20.
  float d = Repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// A critically damped spring stepped by deltaTime. The caller must keep velocity between calls,
// since each step reads and rewrites it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance still to cover is what limits the speed; the target is moved to match,
  // and the real one stays in original.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float result = target + (change + temp) * e;
  // True when the step reached or passed the real target from the side it started on. The result
  // then rests on the target, and the velocity becomes 0.
  if ((original - current > 0.0f) == (result > original)) {
    result = original;
    velocity = (result - original) / std::max(deltaTime, 1e-6f);
  }
  return result;
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger value; the tiny constant lets two zeros pass the strict
  // comparison.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-45f * 8);
}

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

float Round(float v) { return std::nearbyint(v); }  // default rounding mode: halves to even
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

vec3 Normalize(vec3 v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v / m : vec3(0);
}
float Magnitude(vec3 v) { return std::sqrt(glm::dot(v, v)); }
float SqrMagnitude(vec3 v) { return glm::dot(v, v); }
float Distance(vec3 a, vec3 b) { return Magnitude(a - b); }

float Angle(vec3 from, vec3 to) {
  float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos gives NaN.
  return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

vec3 ClampMagnitude(vec3 v, float maxLength) {
  float m = Magnitude(v);
  return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}

vec3 Project(vec3 v, vec3 onNormal) {
  float sq = glm::dot(onNormal, onNormal);
  return sq < 1e-12f ? vec3(0) : onNormal * (glm::dot(v, onNormal) / sq);
}
vec3 ProjectOnPlane(vec3 v, vec3 planeNormal) { return v - Project(v, planeNormal); }
vec3 Lerp(vec3 a, vec3 b, float t) { return a + (b - a) * Clamp01(t); }
vec3 LerpUnclamped(vec3 a, vec3 b, float t) { return a + (b - a) * t; }

vec3 MoveTowards(vec3 current, vec3 target, float maxDistanceDelta) {
  vec3 d = target - current;
  float m = Magnitude(d);
  // The zero test also protects the division when maxDistanceDelta is negative.
  if (m <= maxDistanceDelta || m == 0.0f) return target;
  return current + d / m * maxDistanceDelta;
}

// Turns the direction and blends the length separately: halfway from (1,0,0) to (0,3,0) lies at 45
// degrees with length 2.
vec3 Slerp(vec3 a, vec3 b, float t) {
  t = Clamp01(t);
  float la = Magnitude(a), lb = Magnitude(b);
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  vec3 na = a / la, nb = b / lb;
  float angle = std::acos(Clamp(glm::dot(na, nb), -1.0f, 1.0f));
  if (angle < 1e-5f) return Lerp(a, b, t);
  vec3 axisOf = glm::cross(na, nb);
  // Opposite vectors have no cross product to turn about, so a perpendicular is made from right,
  // or from up when na lies close to the x axis.
  if (SqrMagnitude(axisOf) < 1e-12f) axisOf = std::fabs(na.x) < 0.9f ? glm::cross(na, axis::right) : glm::cross(na, axis::up);
  vec3 dir = glm::angleAxis(angle * t, glm::normalize(axisOf)) * na;
  return dir * (la + (lb - la) * t);
}

vec3 Scale(vec3 a, vec3 b) { return a * b; }

quat AngleAxis(float degrees, vec3 axisOf) {
  vec3 n = Normalize(axisOf);
  if (n == vec3(0)) return kIdentity;
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

quat Euler(float x, float y, float z) {
  return AngleAxis(y, axis::up) * AngleAxis(x, axis::right) * AngleAxis(z, axis::forward);
}
quat Euler(vec3 d) { return Euler(d.x, d.y, d.z); }

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A hair below a full turn reads as 0, so a tiny negative angle does not show as 359.9999.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}

vec3 EulerAngles(quat q) {
  // Rotation matrix of Ry * Rx * Rz; m[col][row] in glm.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sx = -m[2][1];  // row 1, col 2
  sx = Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Within about a quarter degree of vertical, the entries used for yaw and roll shrink towards
  // zero with the cosine of the pitch and no longer tell the two apart.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

quat LookRotation(vec3 forward, vec3 up) {
  vec3 f = Normalize(forward);
  if (f == vec3(0)) return kIdentity;
  vec3 r = glm::cross(up, f);
  // With up along forward there is no right vector, so the shortest turn from +Z is used.
  if (SqrMagnitude(r) < 1e-10f) return FromToRotation(axis::forward, f);
  r = glm::normalize(r);
  // Up is rebuilt at right angles, so the caller's up need not be perpendicular to forward.
  vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: where right, up and forward go
  return glm::normalize(glm::quat_cast(m));
}

quat FromToRotation(vec3 from, vec3 to) {
  vec3 a = Normalize(from), b = Normalize(to);
  if (a == vec3(0) || b == vec3(0)) return kIdentity;
  float d = glm::dot(a, b);
  if (d > 0.999999f) return kIdentity;
  // Opposite directions leave the axis open; a half turn about any perpendicular does.
  if (d < -0.999999f) {
    vec3 ortho = std::fabs(a.x) < 0.9f ? glm::cross(a, axis::right) : glm::cross(a, axis::up);
    return glm::angleAxis(kPi, glm::normalize(ortho));
  }
  return glm::rotation(a, b);
}

float Angle(quat a, quat b) {
  // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
  // half the angle, hence the doubling below.
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

quat Slerp(quat a, quat b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

quat Lerp(quat a, quat b, float t) {
  t = Clamp01(t);
  // Flipping the sign keeps the rotation but takes the shorter way round.
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

quat RotateTowards(quat from, quat to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and maxDegrees 30, t is 1/3.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

quat Inverse(quat q) { return glm::inverse(q); }

}  // namespace platform::math

namespace platform {

// Keys must be in ascending time. With keys (0, 0) and (2, 10), time 0.5 gives 0 + 10 * 0.25 =
// 2.5.
float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (time <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      float span = b.time - a.time;
      return span <= 0 ? b.value : a.value + (b.value - a.value) * ((time - a.time) / span);
    }
  }
  return keys.back().value;
}

}  // namespace platform
