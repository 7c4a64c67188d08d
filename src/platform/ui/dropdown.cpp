/*
 * Holds a chosen index inside the option list and keeps the caption in step with it. Setting the
 * value or changing options through the methods ends in RefreshShownValue; clicks just switch the
 * open state.
 */
#include "platform/ui/dropdown.h"

#include "platform/field_codec.h"

namespace platform::ui {

void DropdownOption::Describe(TypeInfo<DropdownOption>& t) { t.field("text", &DropdownOption::text); }

void Dropdown::Describe(TypeInfo<Dropdown>& t) {
  t.field("interactable", &Dropdown::interactable)
      .field("options", &Dropdown::options)
      .field("value", &Dropdown::value_)
      .field("captionText", &Dropdown::captionText)
      .field("onValueChanged", &Dropdown::onValueChanged);
}
PLATFORM_COMPONENT(Dropdown);

int Dropdown::Fit(int index) const {
  return options.empty() ? 0 : math::Clamp(index, 0, static_cast<int>(options.size()) - 1);
}

// Compares after clamping: with three options and index 2 chosen, SetValue(9) becomes 2 and
// notifies nobody. The value is stored before the event, so listeners already read the new one.
void Dropdown::SetValue(int index) {
  int fitted = Fit(index);
  if (fitted == value_) return;
  SetValueWithoutNotify(fitted);
  onValueChanged.Invoke({Value(value_)});
}

void Dropdown::SetValueWithoutNotify(int index) {
  value_ = Fit(index);
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (!captionText) return;
  // Clamped again because options is public and may have shrunk since value_ was stored.
  captionText->text = options.empty() ? std::string() : options[static_cast<size_t>(Fit(value_))].text;
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Show() {
  if (IsInteractable()) expanded_ = true;
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (expanded_) Hide();
  else Show();
}

}  // namespace platform::ui
