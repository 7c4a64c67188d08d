/*
 * Keeps skid marks in a ring of at most maxMarks entries, each holding a position and, unless it
 * begins a strip, the quad that joins it to the mark before. A wheel draws a strip by passing the
 * index it got back as the next call's lastIndex. The vector grows until the ring is full, after
 * which the oldest entry is overwritten and its quad destroyed.
 */
#include "platform/vehicles/skid_marks.h"

#include "platform/field_codec.h"
#include "platform/presentation.h"

namespace platform::vehicles {

void SkidMarks::Describe(TypeInfo<SkidMarks>& t) {
  t.field("maxMarks", &SkidMarks::maxMarks)
      .field("markWidth", &SkidMarks::markWidth)
      .field("groundOffset", &SkidMarks::groundOffset);
}
PLATFORM_COMPONENT(SkidMarks);

SkidMarks& SkidMarks::Of(World& world) {
  if (auto found = world.FindObjectOfType<SkidMarks>()) return *found;
  return world.CreateObject("Skid Marks").AddComponent<SkidMarks>();
}

Ref<GameObject> SkidMarks::Segment(int index) const {
  return index >= 0 && index < count() ? marks_[index].segment : nullptr;
}

int SkidMarks::AddSkidMark(vec3 position, vec3 normal, float intensity, int lastIndex) {
  // With no room for marks the answer is -1, which as the next lastIndex simply starts a new
  // strip.
  if (maxMarks <= 0) return -1;
  int index = next_;
  // With maxMarks at 3 the indices run 0, 1, 2, 0.
  next_ = (next_ + 1) % maxMarks;
  if (index >= count()) marks_.emplace_back();
  // Taken only after the vector has grown, because growing may move the marks and leave an earlier
  // reference dangling.
  Mark& mark = marks_[index];
  mark.position = position + normal * groundOffset;
  if (mark.segment) {
    world().Destroy(*mark.segment);
    mark.segment = nullptr;
  }
  // A strip whose last mark has since been reused starts again.
  if (lastIndex < 0 || lastIndex >= count() || lastIndex == index) return index;
  vec3 from = marks_[lastIndex].position;
  vec3 along = mark.position - from;
  float length = math::Magnitude(along);
  // Two marks on the same spot give no direction to lay a quad along; the mark is still stored, so
  // the strip can go on from it.
  if (length < 1e-4f) return index;

  GameObject& segment = world().CreateObject("Skid Mark");
  segment.transform().SetParent(&transform(), false);
  // The quad faces -Z: turn its face up off the ground and its length along the strip.
  segment.transform().SetPositionAndRotation((from + mark.position) * 0.5f, math::LookRotation(-normal, along));
  // The quad sits midway between the two marks and is stretched to their distance, so its ends
  // meet both.
  segment.transform().SetLocalScale(vec3(markWidth, length, 1));
  auto& renderer = segment.AddComponent<MeshRenderer>();
  renderer.mesh = MeshShape::Quad;
  renderer.castShadows = false;
  renderer.material.color = Color{0.05f, 0.05f, 0.05f, math::Clamp01(intensity)};
  mark.segment = Ref<GameObject>(segment);
  return index;
}

}  // namespace platform::vehicles
