/*
 * Restores a picker's position after its first frame, then tells the set-up menu. Each arrow step
 * reports again and, for a campaign option, stores both the position and its number. Which option
 * a picker serves is worked out from the scene hierarchy, not from a field.
 */
#include "match/ListHandler.h"

#include "core/GameResources.h"
#include "core/m_PrefsHandler.h"
#include "match/ListHandlerFields.h"
#include "platform/scene.h"
#include "singleplayer/SingleplayerCreateMenuSP.h"

namespace game {

namespace {

// Run by the persistent resources object, so a picker hidden in its first frame still starts.
platform::Routine InitAtEndOfFrame(platform::Ref<ListHandler> picker) {
  co_await platform::WaitForEndOfFrame{};
  // The picker may have been destroyed while the routine waited.
  if (picker) picker->Init();
}

}  // namespace

void ListHandler::Describe(platform::TypeInfo<ListHandler>& t) { DescribeList(t); }
PLATFORM_COMPONENT(ListHandler);

void ListHandler::Awake() {
  auto resources = GameResources::instance.get();
  // Without the resources object the picker runs the routine itself.
  platform::Behaviour& runner = resources ? static_cast<platform::Behaviour&>(*resources) : *this;
  runner.StartRoutine(InitAtEndOfFrame(Self<ListHandler>()));
}

const ListHandler::CampaignKeys* ListHandler::Keys() const {
  static constexpr CampaignKeys objects{"CampaignObjects", "CampaignObjectsI"}, time{"CampaignTime", "CampaignTimeI"},
      kills{"CampaignZTK", "CampaignZTKI"};
  if (world().scenes().activeScene().name() != kCampaignScene) return nullptr;
  auto menu = SingleplayerCreateMenuSP::Instance.get();
  if (!menu) return nullptr;
  // A text object belongs to this picker when its direct parent is the picker's transform; deeper
  // nesting would not match.
  auto isMine = [&](const platform::Ref<platform::GameObject>& textObject) {
    return textObject && textObject->transform().parent() == &transform();
  };
  if (isMine(menu->objectsToFindText)) return &objects;
  if (isMine(menu->matchTimeText)) return &time;
  if (isMine(menu->zombiesToKillText)) return &kills;
  return nullptr;
}

// A stored position the list no longer has starts from the first number again.
void ListHandler::Init() {
  if (numbers.empty()) {
    ShowText({});
  } else if (world().scenes().activeScene().name() != kCampaignScene) {
    Show(0);
  } else if (const CampaignKeys* keys = Keys()) {
    // -1 stands for nothing stored, and Holds turns it down like any position outside the list.
    int stored = m_PrefsHandler::HasKey(keys->index) ? m_PrefsHandler::GetInt(keys->index, m_PrefsHandler::kNoDefault) : -1;
    if (Holds(stored)) index = stored;
    if (!Holds(index)) index = 0;
    Show(Holds(stored) ? index : 0);
    m_PrefsHandler::SetInt(keys->value, numbers[static_cast<size_t>(index)]);
  }
  // Comes last because the menu copies the pickers' numbers, so the index must be settled.
  ReportToSetUpMenu();
}

void ListHandler::Stepped() {
  ReportToSetUpMenu();
  if (const CampaignKeys* keys = Keys()) Remember(*keys);
}

// The index must already lie inside numbers, as it is not checked here.
void ListHandler::Remember(const CampaignKeys& keys) const {
  m_PrefsHandler::SetInt(keys.index, index);
  m_PrefsHandler::SetInt(keys.value, numbers[static_cast<size_t>(index)]);
}

void ListHandler::ReportToSetUpMenu() {
  if (auto menu = SingleplayerCreateMenuSP::Instance.get()) menu->SetMatchValues();
}

}  // namespace game
