#pragma once
// The skin of an enemy, bot, player character or ragdoll: one of its texture groups, drawn when the scene
// starts and put on its six body renderers. In a room the owner draws it and tells every client, late
// joiners included; a ragdoll draws none and wears the skin of the body it replaces.

#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/presentation.h"
#include "platform/type_registry.h"

namespace game {

class TextureGroup {
 public:
  platform::Ref<platform::Texture> head;
  platform::Ref<platform::Texture> body;
  platform::Ref<platform::Texture> hands;
  platform::Ref<platform::Texture> legs;

  static void Describe(platform::TypeInfo<TextureGroup>& t);
};

// The six body renderers a skin is put on and the skins to choose from.
class SkinnedBody : public platform::Behaviour {
 public:
  platform::Ref<platform::MeshRenderer> headMesh;
  platform::Ref<platform::MeshRenderer> bodyMesh;
  platform::Ref<platform::MeshRenderer> hand01Mesh;
  platform::Ref<platform::MeshRenderer> hand02Mesh;
  platform::Ref<platform::MeshRenderer> leg01Mesh;
  platform::Ref<platform::MeshRenderer> leg02Mesh;
  std::vector<TextureGroup> possibleTextures;

  // Describes these fields on a component that derives from this one.
  template <class T>
  static platform::TypeInfo<T>& BodyFields(platform::TypeInfo<T>& t) {
    return t.field("headMesh", &SkinnedBody::headMesh)
        .field("bodyMesh", &SkinnedBody::bodyMesh)
        .field("hand01Mesh", &SkinnedBody::hand01Mesh)
        .field("hand02Mesh", &SkinnedBody::hand02Mesh)
        .field("leg01Mesh", &SkinnedBody::leg01Mesh)
        .field("leg02Mesh", &SkinnedBody::leg02Mesh)
        .field("possibleTextures", &SkinnedBody::possibleTextures);
  }
};

class randomTexture : public SkinnedBody {
 public:
  int activeTexture = 0;
  bool isRagdoll = false;

  static void Describe(platform::TypeInfo<randomTexture>& t);
  void Start() override;

  // Puts skin `tex` on the renderers. Also the remote call of a room, taken only from the client that runs
  // the object's view and only for a skin that exists.
  void applyNewTexture(int tex, const platform::CallInfo& info = {});
};

}  // namespace game
