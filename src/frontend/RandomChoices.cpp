/*
 * Draws from the generator that DressingRandom returns, then shows the chosen object or plays the
 * chosen clip. The child pickers act in Awake, the sound in Start and the list picker a frame
 * after Start. Nothing here hides the objects that were not chosen, so they must begin inactive if
 * only one is to be seen.
 */
#include "frontend/RandomChoices.h"

#include "frontend/DressingRandom.h"
#include "platform/field_codec.h"

namespace game {

void EnableRandomChildTQ::Describe(platform::TypeInfo<EnableRandomChildTQ>& t) {
  t.field("rootTransforms", &EnableRandomChildTQ::rootTransforms);
}
void EnableRandomObjectListBool::Describe(platform::TypeInfo<EnableRandomObjectListBool>& t) {
  t.field("ObjectsList", &EnableRandomObjectListBool::ObjectsList).field("enableTrue", &EnableRandomObjectListBool::enableTrue);
}
void PlayRandomSound::Describe(platform::TypeInfo<PlayRandomSound>& t) { t.field("audioClips", &PlayRandomSound::audioClips); }
PLATFORM_COMPONENT(EnableRandomChild);
PLATFORM_COMPONENT(EnableRandomChildTQ);
PLATFORM_COMPONENT(EnableRandomObjectListBool);
PLATFORM_COMPONENT(PlayRandomSound);

namespace {
void ShowRandomChild(platform::Transform& parent) {
  int count = parent.childCount();
  // A childless parent has no index to draw, so it leaves before the generator is used.
  if (count == 0) return;
  parent.GetChild(DressingRandom().Range(0, count)).gameObject().SetActive(true);
}
}  // namespace

void EnableRandomChild::Awake() { ShowRandomChild(transform()); }

void EnableRandomChildTQ::Awake() {
  // Only an empty list falls back to the own children; a list holding nothing but null roots shows
  // nothing.
  if (rootTransforms.empty()) return ShowRandomChild(transform());
  for (const auto& root : rootTransforms)
    if (root) ShowRandomChild(*root);
}

void EnableRandomObjectListBool::Start() { StartRoutine(ShowOneNextFrame()); }

platform::Routine EnableRandomObjectListBool::ShowOneNextFrame() {
  co_await platform::NextFrame{};
  // Tested after the wait, so a change made to `enableTrue` or to the list before then still
  // counts.
  if (!enableTrue || ObjectsList.empty()) co_return;
  if (auto& chosen = DressingRandom().Pick(ObjectsList)) chosen->SetActive(true);
}

void PlayRandomSound::Start() {
  if (!audioSource || audioClips.empty()) return;
  audioSource->clip = DressingRandom().Pick(audioClips);
  audioSource->Play();
}

}  // namespace game
