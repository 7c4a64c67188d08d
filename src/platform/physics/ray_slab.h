#pragma once
// Where a ray enters an axis-aligned box, the test a ray's walk through the broadphase makes at every node:
// the three axes side by side in one register, then the farthest entry and the nearest exit across them.

#include <limits>

#include <LinearMath/btVector3.h>
#include <xmmintrin.h>

namespace platform {

class RaySlab {
 public:
  // `direction` is of unit length; an axis it does not move along is crossed only by a box that spans the
  // start there.
  RaySlab(const btVector3& start, const btVector3& direction) {
    float inverse[3];
    for (int i = 0; i < 3; ++i) inverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
    start_ = _mm_setr_ps(start.x(), start.y(), start.z(), 0);
    // minps and maxps answer their second operand when one is NaN: the fourth lane, NaN whatever a box keeps
    // there, comes out as no later an entry than 0 and no sooner an exit than the limit.
    inverse_ = _mm_setr_ps(inverse[0], inverse[1], inverse[2], std::numeric_limits<float>::quiet_NaN());
  }

  // True when the ray is inside the box somewhere between 0 and `limit`; `enter` is then where it goes in, 0
  // from inside.
  bool Enters(const btVector3& mins, const btVector3& maxs, float limit, float& enter) const {
    __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(mins), start_), inverse_);
    __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(maxs), start_), inverse_);
    __m128 in = _mm_max_ps(_mm_min_ps(a, b), _mm_setzero_ps());
    __m128 out = _mm_min_ps(_mm_max_ps(b, a), _mm_set1_ps(limit));
    in = _mm_max_ps(in, _mm_movehl_ps(in, in));
    in = _mm_max_ss(in, _mm_shuffle_ps(in, in, _MM_SHUFFLE(1, 1, 1, 1)));
    out = _mm_min_ps(out, _mm_movehl_ps(out, out));
    out = _mm_min_ss(out, _mm_shuffle_ps(out, out, _MM_SHUFFLE(1, 1, 1, 1)));
    enter = _mm_cvtss_f32(in);
    return enter <= _mm_cvtss_f32(out);
  }

 private:
  __m128 start_, inverse_;
};

}  // namespace platform
