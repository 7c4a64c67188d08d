// What the other clients' copies of a character do every frame: follow the owner's state, apply the rules of
// teams, play the body's animations and show the weapon in hand.

#include <algorithm>
#include <string>
#include <utility>

#include "net/DrawPlayerName.h"
#include "net/HeldPose.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "platform/animation.h"
#include "player/CharacterAnimation.h"
#include "player/PlayerDamage.h"

namespace game {

void PlayerNetworkController::OtherFrame() {
  Follow();
  // A copy that has not heard from its owner yet keeps the name it was made with.
  if (!PlayerName.empty() && gameObject().name() != PlayerName) gameObject().SetName(PlayerName);
  ApplyTeamRules();
  PlayMovementAnimation();
  PlayHandsAnimation();
  // The weapon is swapped last, so HandsClip above still saw the model of the frame before: after
  // a change of weapon the resting hands take the new pose one frame later.
  ShowWeaponInHand();
}

void PlayerNetworkController::Follow() {
  // At 60 frames a second t is 8/60, about 0.13 of the remaining way. From a frame of 0.125 s on
  // it is held at 1, so the copy lands on the target instead of overshooting it.
  float t = std::clamp(world().time().deltaTime() * kFollowRate, 0.0f, 1.0f);
  platform::Transform& root = transform();
  root.SetPositionAndRotation(platform::math::Lerp(root.position(), correctPlayerPos, t),
                              platform::math::Slerp(root.rotation(), correctPlayerRot, t));
  if (!lookTarget) return;
  lookTarget->SetPosition(platform::math::Lerp(lookTarget->position(), lookTargetPos, t));
  lookTarget->SetRotation(lookTargetRot);
}

void PlayerNetworkController::ApplyTeamRules() {
  std::string mode = room::GameMode(world());
  auto nameplate = [this](bool on) {
    if (drawPlayerName) drawPlayerName->SetEnabled(on);
  };
  if (mode == protocol::mode::Survival) {
    if (playerDamage) playerDamage->disableDamage = true;
    nameplate(true);
  } else if (mode == protocol::mode::TDM || mode == protocol::mode::YouVsBots) {
    bool teamMate = playerTeam == room::LocalTeamName(world());
    if (playerDamage) playerDamage->disableDamage = teamMate;
    nameplate(teamMate);
  } else {
    // The other modes only hide the nameplate; disableDamage keeps the value it had.
    nameplate(false);
  }
}

void PlayerNetworkController::PlayMovementAnimation() {
  if (!bodyAnimation_) return;
  platform::Animation& body = *bodyAnimation_;
  // The clip is set up only when its name changes, so animType counts at that moment alone, and a
  // kind not listed here leaves the clip's speed as it was.
  if (currentAnimation != MovementAnimation) {
    MovementAnimation = currentAnimation;
    if (platform::AnimationState* clip = body.State(MovementAnimation)) {
      if (animType == "Walking") clip->speed = animationSpeed.walkSpeed;
      else if (animType == "Running") clip->speed = animationSpeed.runSpeed;
      else if (animType == "Crouch") clip->speed = animationSpeed.crouchSpeed;
      else if (animType == "Prone") clip->speed = animationSpeed.proneSpeed;
      clip->layer = 1;
      clip->wrapMode = platform::WrapMode::Loop;
    }
  }
  if (body.HasClip(MovementAnimation)) body.CrossFade(MovementAnimation);
}

// Uses bodyAnimation_ unchecked, so the caller must have tested it, as PlayHandsAnimation does.
std::string PlayerNetworkController::HandsClip() const {
  // Hands at rest hold the weapon shown in them as that weapon is held, when the body has its pose.
  if (blendedAnimation != CharacterAnimation::kPistolIdle || !currentActiveWeapon) return blendedAnimation;
  auto pose = currentActiveWeapon->GetComponent<HeldPose>();
  return pose && bodyAnimation_->HasClip(pose->clip) ? pose->clip : blendedAnimation;
}

void PlayerNetworkController::PlayHandsAnimation() {
  if (!bodyAnimation_) return;
  platform::Animation& body = *bodyAnimation_;
  // Compares the chosen clip, not the streamed name, so a new weapon changes the resting pose even
  // while the owner keeps sending the same name.
  if (std::string hands = HandsClip(); hands != currentBlendedAnimation) {
    currentBlendedAnimation = std::move(hands);
    bool setUp = std::find(mixedAnimations.begin(), mixedAnimations.end(), currentBlendedAnimation) !=
                 mixedAnimations.end();
    if (currentBlendedAnimation != kNoHandsAnimation && !setUp)
      if (platform::AnimationState* clip = body.State(currentBlendedAnimation)) {
        // Layer 4 lies over the movement clip's layer 1, so the hands win on the bones both clips
        // move.
        clip->layer = 4;
        // A clip played once stops at its end, and the IsPlaying check below then starts it again
        // for as long as the clip stays the current one.
        clip->wrapMode = platform::WrapMode::Once;
        if (shoulderR) clip->AddMixingTransform(*shoulderR);
        if (shoulderL) clip->AddMixingTransform(*shoulderL);
        // Recorded only when the body has the clip; a missing one is looked up again the next time
        // it becomes current.
        mixedAnimations.push_back(currentBlendedAnimation);
      }
  }
  // Playing a clip that already plays would start it over.
  if (currentBlendedAnimation != kNoHandsAnimation && body.HasClip(currentBlendedAnimation) &&
      !body.IsPlaying(currentBlendedAnimation))
    body.Play(currentBlendedAnimation);
}

void PlayerNetworkController::ShowWeaponInHand() {
  if (currentWeaponName == prevWeap) return;
  currentActiveWeapon = nullptr;
  if (thirdPersonWeapons) {
    platform::Transform& weapons = *thirdPersonWeapons;
    for (int i = 0; i < weapons.childCount(); ++i) {
      platform::GameObject& model = weapons.GetChild(i).gameObject();
      // The first child with the name wins and the others are hidden, duplicates included. Without
      // a match all are hidden and currentActiveWeapon stays null.
      bool inHand = !currentActiveWeapon && model.name() == currentWeaponName;
      model.SetActive(inHand);
      if (inHand) currentActiveWeapon = platform::Ref<platform::GameObject>(&model);
    }
  }
  // Kept even when no model matched, so the children are not searched again each frame.
  prevWeap = currentWeaponName;
}

}  // namespace game
