#pragma once
// The skid marks of a scene: strips of dark quads laid on the ground behind sliding wheels. The oldest
// marks give way to new ones once `maxMarks` lie in the scene. Cars find the scene's one, or make it.

#include <vector>

#include "platform/behaviour.h"
#include "platform/type_registry.h"

namespace platform::vehicles {

class SkidMarks : public Behaviour {
 public:
  int maxMarks = 512;
  float markWidth = 0.25f;  // metres
  float groundOffset = 0.02f;  // lifted off the ground so it is drawn on top

  static void Describe(TypeInfo<SkidMarks>& t);
  static SkidMarks& Of(World& world);

  // Continues the strip whose last mark is `lastIndex` (-1 starts a new strip) to `position`; the
  // intensity (0..1) is the mark's darkness. Returns the new mark's index.
  int AddSkidMark(vec3 position, vec3 normal, float intensity, int lastIndex);

  int count() const { return static_cast<int>(marks_.size()); }
  // The segment drawn for a mark, none for the first mark of a strip.
  Ref<GameObject> Segment(int index) const;

 private:
  struct Mark {
    vec3 position{0};
    Ref<GameObject> segment;
  };
  std::vector<Mark> marks_;
  int next_ = 0;
};

}  // namespace platform::vehicles
