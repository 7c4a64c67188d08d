#pragma once
// The network view of an object: its view id and owner, remote calls by method name to the components of
// its object (through their declared messages, the server-stamped sender in the call's CallInfo), and the
// state stream its observers write on the owner and read everywhere else.

#include <optional>
#include <string_view>

#include "platform/behaviour.h"
#include "platform/net/transport.h"
#include "platform/net/types.h"

namespace platform::net {

enum class OwnershipTransfer { Fixed, Takeover };

// The values of one stream update, written in order by the owner and read in the same order by the others.
class Stream {
 public:
  Stream(bool writing, Args& values) : writing_(writing), values_(values) {}
  bool isWriting() const { return writing_; }
  void SendNext(Value value) { values_.push_back(std::move(value)); }
  int Count() const { return static_cast<int>(values_.size()); }
  // The next value read as T; false, leaving out untouched, when there is none or it is of another kind.
  template <class T>
  bool ReceiveNext(T& out) {
    if (next_ >= values_.size()) return false;
    auto v = ValueAs<T>(values_[next_++]);
    if (v) out = std::move(*v);
    return v.has_value();
  }
  // The next value of whatever kind; false when there is none.
  bool ReceiveNext(Value& out) {
    if (next_ >= values_.size()) return false;
    out = values_[next_++];
    return true;
  }

 private:
  bool writing_;
  Args& values_;
  std::size_t next_ = 0;
};

// A component whose state travels in its object's stream.
class StreamObserver {
 public:
  virtual ~StreamObserver() = default;
  virtual void OnSerializeNetworkView(Stream& stream, const CallInfo& info) = 0;
};

class NetworkView : public Behaviour {
 public:
  int viewID = 0;  // set in the scene for views placed there; given by the network for instantiated copies
  OwnershipTransfer ownershipTransfer = OwnershipTransfer::Fixed;

  static void Describe(TypeInfo<NetworkView>& t);
  void Awake() override;
  void OnDestroy() override;

  bool isMine() const;
  bool isSceneView() const { return viewID > 0 && viewID < kViewsPerActor; }
  // The owning player; none for the room's own objects, which the master runs.
  PlayerId owner() const;
  // Who runs the view now: the owner, or the master for the room's objects and for inactive owners.
  PlayerId controller() const;

  bool RPC(std::string_view method, Target target, const Args& args, Delivery delivery = Delivery::Reliable);
  bool RPC(std::string_view method, PlayerId player, const Args& args);
  template <class... A>
    requires ValueArgs<A...>
  bool RPC(std::string_view method, Target target, A&&... args) {
    return RPC(method, target, MakeArgs(std::forward<A>(args)...));
  }
  template <class... A>
    requires ValueArgs<A...>
  bool RPC(std::string_view method, PlayerId player, A&&... args) {
    return RPC(method, player, MakeArgs(std::forward<A>(args)...));
  }

  // Asks the server for this view; views set to Takeover change hands at once.
  void RequestOwnership();

 private:
  bool registered_ = false;
};

}  // namespace platform::net
