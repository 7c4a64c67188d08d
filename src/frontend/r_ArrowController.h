#pragma once
// The objective arrow: it turns toward the nearest object carrying one of its tags, about the axes chosen.

#include <string>
#include <vector>

#include "platform/behaviour.h"

namespace game {

enum class m_FollowMode { Vertical, Horizontal, Both };

class r_ArrowController : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> m_Arrow;
  platform::Ref<platform::Transform> m_Target;
  std::vector<std::string> tags;
  m_FollowMode m_FollowOption = m_FollowMode::Horizontal;
  std::string SceneName;  // the active scene's, taken at start

  static void Describe(platform::TypeInfo<r_ArrowController>& t);
  void Start() override;
  void Update() override;
  void SetLookAtTarget(platform::Ref<platform::Transform> target) { m_Target = std::move(target); }

 private:
  void FindNearestTarget();
  void TurnArrow();
};

}  // namespace game
