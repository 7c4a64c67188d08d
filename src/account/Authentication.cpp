#include "account/Authentication.h"

#include "platform/field_codec.h"

namespace game {

void Authentication::Awake() {
  instance = Self<Authentication>();
  world().DontDestroyOnLoad(gameObject());
}

PLATFORM_COMPONENT(Authentication);

}  // namespace game
