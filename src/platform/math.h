#pragma once
// Vectors, rotations and curves on glm.
//
// Axes: +X right, +Y up, +Z forward. Rotations are unit quaternions applied
// with the usual product, so a positive turn about Y takes +Z towards +X and a
// positive turn about X takes +Z towards -Y (a positive pitch looks down).
// Euler angles are degrees applied Z first, then X, then Y:
// Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace axis {
inline constexpr vec3 right{1, 0, 0};
inline constexpr vec3 up{0, 1, 0};
inline constexpr vec3 forward{0, 0, 1};
}  // namespace axis

inline const quat kIdentity{1, 0, 0, 0};

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to 0..1
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);  // shortest signed difference, -180..180
float LerpAngle(float a, float b, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
bool Approximately(float a, float b);
float Sign(float v);  // 1 for zero and above, -1 below

// Halves round to the even neighbour.
float Round(float v);
int RoundToInt(float v);

// Vectors. Normalising a vector shorter than 1e-5 gives zero.
vec3 Normalize(vec3 v);
float Magnitude(vec3 v);
float SqrMagnitude(vec3 v);
float Distance(vec3 a, vec3 b);
float Angle(vec3 from, vec3 to);  // degrees, 0..180
vec3 ClampMagnitude(vec3 v, float maxLength);
vec3 Project(vec3 v, vec3 onNormal);
vec3 ProjectOnPlane(vec3 v, vec3 planeNormal);
vec3 Lerp(vec3 a, vec3 b, float t);  // t clamped
vec3 LerpUnclamped(vec3 a, vec3 b, float t);
vec3 MoveTowards(vec3 current, vec3 target, float maxDistanceDelta);
vec3 Slerp(vec3 a, vec3 b, float t);
vec3 Scale(vec3 a, vec3 b);

// Rotations.
quat Euler(float x, float y, float z);
quat Euler(vec3 degrees);
vec3 EulerAngles(quat q);  // each in 0..360
quat AngleAxis(float degrees, vec3 axis);
quat LookRotation(vec3 forward, vec3 up = axis::up);  // identity for a zero forward
quat FromToRotation(vec3 from, vec3 to);
float Angle(quat a, quat b);  // degrees
quat Slerp(quat a, quat b, float t);  // t clamped
quat Lerp(quat a, quat b, float t);  // normalised, t clamped
quat RotateTowards(quat from, quat to, float maxDegrees);
quat Inverse(quat q);

}  // namespace math

// A half-line: an origin and a unit direction.
struct Ray {
  vec3 origin{0};
  vec3 direction{0, 0, 1};
  vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A curve through keys, linear between them and flat beyond the ends.
struct AnimationCurve {
  struct Key {
    float time = 0;
    float value = 0;
  };
  std::vector<Key> keys;

  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Key> k) : keys(k) {}
  float Evaluate(float time) const;
};

// An RGBA colour of floats 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Red() { return {1, 0, 0, 1}; }
  static Color Green() { return {0, 1, 0, 1}; }
  static Color Yellow() { return {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace platform
