/*
 * Keeps a line of text within a character limit, shows it through a text component and reports its
 * changes. Setting and typing both go through SetText, which cuts, stores, redraws and then
 * notifies. The UI system of the world holds the focus, so a field asks it rather than keeping a
 * flag of its own.
 */
#include "platform/ui/input_field.h"

#include "platform/field_codec.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CountChars(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += IsContinuation(c) ? 0 : 1;
  return n;
}
}  // namespace

void InputField::Describe(TypeInfo<InputField>& t) {
  t.field("interactable", &InputField::interactable)
      .field("text", &InputField::text_)
      .field("characterLimit", &InputField::characterLimit)
      .field("contentType", &InputField::contentType)
      .field("textComponent", &InputField::textComponent)
      .field("placeholder", &InputField::placeholder)
      .field("onValueChanged", &InputField::onValueChanged)
      .field("onEndEdit", &InputField::onEndEdit);
}
PLATFORM_COMPONENT(InputField);

// Counts UTF-8 characters, not bytes: with a limit of 2, "aéb" is cut before "b" and keeps three
// bytes.
std::string InputField::Limited(std::string_view s) const {
  if (characterLimit <= 0) return std::string(s);
  size_t chars = 0, i = 0;
  for (; i < s.size(); ++i) {
    if (!IsContinuation(s[i]) && ++chars > static_cast<size_t>(characterLimit)) break;
  }
  return std::string(s.substr(0, i));
}

void InputField::SetText(std::string_view text) {
  std::string limited = Limited(text);
  // Compares after the cut, so typing into a full field neither redraws nor raises onValueChanged.
  if (limited == text_) return;
  text_ = std::move(limited);
  Show();
  onValueChanged.Invoke({Value(text_)});
}

void InputField::Append(std::string_view typed) { SetText(text_ + std::string(typed)); }

void InputField::Show() {
  if (textComponent) {
    textComponent->supportRichText = false;
    textComponent->text = contentType == InputContentType::Password ? std::string(CountChars(text_), '*') : text_;
  }
  if (placeholder) placeholder->SetEnabled(text_.empty());
}

bool InputField::isFocused() const {
  UiSystem* ui = world().findSystem<UiSystem>();
  return ui && ui->focused().get() == this;
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || isFocused()) return;
  UiSystem& ui = world().system<UiSystem>();
  // The previous field must go first: once the focus has moved, its own isFocused check would
  // return early and its onEndEdit would not fire.
  if (Ref<InputField> previous = ui.focused()) previous->DeactivateInputField();
  ui.SetFocus(Self<InputField>());
}

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  // Drops the focus before the event, so listeners already see the field unfocused.
  world().system<UiSystem>().SetFocus(nullptr);
  onEndEdit.Invoke({Value(text_)});
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

}  // namespace platform::ui
