#pragma once
// The holder of the current account; the web account client grows around it.

#include <optional>

#include "core/Account.h"
#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class Authentication : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<Authentication>> instance;

  // None until a guest profile is made or a login fills one.
  std::optional<Account> MyAccount;

  void Awake() override;
};

}  // namespace game
