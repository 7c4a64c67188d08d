#pragma once
// Scene variety: one child, one object of a list, or one sound, chosen uniformly at random. An empty choice
// does nothing.

#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/behaviour.h"

namespace game {

// When created, shows one of its children.
class EnableRandomChild : public platform::Behaviour {
 public:
  void Awake() override;
};

// When created, shows one child of each root (its own transform when the list is empty).
class EnableRandomChildTQ : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::Transform>> rootTransforms;
  static void Describe(platform::TypeInfo<EnableRandomChildTQ>& t);
  void Awake() override;
};

// One frame after the scene starts, if `enableTrue`, shows one object of the list.
class EnableRandomObjectListBool : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::GameObject>> ObjectsList;
  bool enableTrue = false;
  static void Describe(platform::TypeInfo<EnableRandomObjectListBool>& t);
  void Start() override;

 private:
  platform::Routine ShowOneNextFrame();
};

// When the scene starts, plays one of its clips on the audio source of its object.
class PlayRandomSound : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::AudioClip>> audioClips;
  platform::Ref<platform::AudioSource> audioSource;
  static void Describe(platform::TypeInfo<PlayRandomSound>& t);
  void Awake() override { audioSource = GetComponent<platform::AudioSource>(); }
  void Start() override;
};

}  // namespace game
