#pragma once
// A choice among text options: a click opens the list of options, a click on
// one chooses it and closes the list.

#include <string>
#include <vector>

#include "platform/ui/selectable.h"

namespace platform::ui {

struct DropdownOption {
  std::string text;
  static void Describe(TypeInfo<DropdownOption>& t);
};

class Dropdown : public Selectable {
 public:
  std::vector<DropdownOption> options;
  // Shows the chosen option.
  Ref<Text> captionText;
  // Called with the chosen index.
  Event onValueChanged;

  static void Describe(TypeInfo<Dropdown>& t);
  int value() const { return value_; }
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  void RefreshShownValue();
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();

  bool isExpanded() const { return expanded_; }
  void Show();
  void Hide() { expanded_ = false; }

  void Awake() override { RefreshShownValue(); }
  void OnDisable() override { Hide(); }
  uint32_t pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
  void OnPointerClick(const PointerEventData&) override;

 private:
  int Fit(int index) const;
  int value_ = 0;
  bool expanded_ = false;
};

}  // namespace platform::ui
