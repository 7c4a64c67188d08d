/*
 * Hands the bones to the platform's ragdoll component, then matches the look by material.
 */
#include "player/RagdollPose.h"

#include "platform/physics/ragdoll.h"
#include "platform/presentation.h"

namespace game {

namespace {

platform::Ref<platform::MeshRenderer> ModelOf(platform::GameObject& object) {
  // The first renderer that has a model stands for the whole object.
  for (const auto& r : object.GetComponentsInChildren<platform::MeshRenderer>(true))
    if (r->model) return r;
  return nullptr;
}

}  // namespace

void TakePoseOf(platform::GameObject& ragdoll, platform::Transform& character, platform::vec3 velocity) {
  if (auto body = ragdoll.GetComponent<platform::Ragdoll>()) body->TakePose(character, velocity);
  auto from = ModelOf(character.gameObject());
  auto to = ModelOf(ragdoll);
  // The material is carried over only between equal models; otherwise the ragdoll keeps its own.
  if (from && to && from->model == to->model) to->material = from->material;
}

}  // namespace game
