/*
 * Draws a skin index and dresses the body's renderers in that texture group. Start only chooses
 * the index; applyNewTexture checks and applies it, whether called directly outside a room or by a
 * remote call inside one.
 */
#include "ai/randomTexture.h"

#include <string>

#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "singleplayer/RoomPresence.h"

namespace game {

void TextureGroup::Describe(platform::TypeInfo<TextureGroup>& t) {
  t.field("head", &TextureGroup::head)
      .field("body", &TextureGroup::body)
      .field("hands", &TextureGroup::hands)
      .field("legs", &TextureGroup::legs);
}

void randomTexture::Describe(platform::TypeInfo<randomTexture>& t) {
  BodyFields(t)
      .field("activeTexture", &randomTexture::activeTexture)
      .field("isRagdoll", &randomTexture::isRagdoll)
      .message(protocol::applyNewTexture.name, &randomTexture::applyNewTexture);
}
PLATFORM_COMPONENT(randomTexture);

void randomTexture::Start() {
  if (isRagdoll || possibleTextures.empty()) return;
  int skin = world().random().Range(0, static_cast<int>(possibleTextures.size()));
  if (!InRoom(world())) {
    applyNewTexture(skin);
    return;
  }
  auto view = transform().root().gameObject().GetComponent<platform::net::NetworkView>();
  // Every client gets here with a draw of its own; all but the owner's are dropped, or clients
  // would disagree on the skin.
  if (view && view->isMine()) protocol::applyNewTexture.Send(*view, skin);
}

void randomTexture::applyNewTexture(int tex, const platform::CallInfo& info) {
  // Actor 0 skips the ownership check. Any other sender must control the root object's view, so
  // one player cannot change another's skin.
  if (info.sender.actor != 0) {
    auto view = transform().root().gameObject().GetComponent<platform::net::NetworkView>();
    if (!view || view->controller() != info.sender) {
      world().log().Error("applyNewTexture: skin from player " + std::to_string(info.sender.actor) +
                          ", who does not run " + transform().root().gameObject().name() + ", ignored");
      return;
    }
  }
  // The index may come from another client, so it is bounded before use: with 4 skins, -1 and 4
  // are refused and activeTexture keeps its value.
  if (tex < 0 || tex >= static_cast<int>(possibleTextures.size())) {
    world().log().Error("applyNewTexture: " + transform().root().gameObject().name() + " has no skin " +
                        std::to_string(tex));
    return;
  }
  activeTexture = tex;
  const TextureGroup& skin = possibleTextures[static_cast<size_t>(tex)];
  // An unset renderer is skipped, so a body without some part still gets the rest.
  auto wear = [](const platform::Ref<platform::MeshRenderer>& renderer, const platform::Ref<platform::Texture>& texture) {
    if (renderer) renderer->material.mainTexture = texture;
  };
  wear(headMesh, skin.head);
  wear(bodyMesh, skin.body);
  wear(hand01Mesh, skin.hands);
  wear(hand02Mesh, skin.hands);
  wear(leg01Mesh, skin.legs);
  wear(leg02Mesh, skin.legs);
}

}  // namespace game
