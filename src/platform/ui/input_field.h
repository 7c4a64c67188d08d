#pragma once
// A one-line text the player types into while it has the focus. One field of
// a world has the focus at a time; taking it away ends the edit.

#include <string>
#include <string_view>

#include "platform/ui/selectable.h"

namespace platform::ui {

enum class InputContentType { Standard, Password };

class InputField : public Selectable {
 public:
  // Characters kept at most; 0 for no limit.
  int characterLimit = 0;
  InputContentType contentType = InputContentType::Standard;
  // Shows the typed text (masked for a password); never reads markup.
  Ref<Text> textComponent;
  // Shown while the text is empty.
  Ref<Graphic> placeholder;
  // Called with the text when it changes, and when the edit ends.
  Event onValueChanged;
  Event onEndEdit;

  static void Describe(TypeInfo<InputField>& t);
  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  // Typing: the characters go at the end, within the limit.
  void Append(std::string_view typed);

  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();

  void Awake() override { Show(); }
  void OnDisable() override { DeactivateInputField(); }
  uint32_t pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
  void OnPointerClick(const PointerEventData&) override;

 private:
  std::string Limited(std::string_view s) const;
  void Show();
  std::string text_;
};

}  // namespace platform::ui
