#pragma once
// A networked body that flies on its owner's physics (a thrown grenade): the owner streams where it is and
// how it moves, and every other copy, held out of its own physics, follows, carried on by the last velocity
// and the world's gravity between updates.

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/net/network_view.h"

namespace game {

class RigidbodySync : public platform::Behaviour, public platform::net::StreamObserver {
 public:
  static void Describe(platform::TypeInfo<RigidbodySync>& t);
  void Start() override;
  void Update() override;
  void OnSerializeNetworkView(platform::net::Stream& stream, const platform::CallInfo& info) override;

 private:
  bool Remote() const;

  platform::vec3 velocity_{0};
};

}  // namespace game
