/*
 * Moves the index within the list, shows the number there, and then lets the subclass react
 * through Stepped.
 */
#include "match/ListHandlerBase.h"

#include <string>

#include "match/ConnectMenu.h"
#include "platform/world.h"

namespace game {

void ListHandlerBase::Next() {
  // Stops at the last entry: with 3 numbers, index 2 stays. An empty list stops here too.
  if (index + 1 >= static_cast<int>(numbers.size())) return;
  Show(++index);
  Stepped();
}

void ListHandlerBase::Previous() {
  if (index <= 0 || numbers.empty()) return;
  Show(--index);
  Stepped();
}

void ListHandlerBase::Show(int position) {
  if (Holds(position)) ShowText(std::to_string(numbers[static_cast<size_t>(position)]));
}

void ListHandlerBase::ShowText(const std::string& shown) {
  if (text) text->text = shown;
}

void ListHandlerStepper::Init() {
  StartAt();
  Write();
}

// A start or kept position outside the list is a content fault: the picker starts from the first number.
void ListHandlerStepper::StartAt() {
  if (startIndex != -1 && Holds(startIndex)) {
    index = startIndex;
    Show(index);
    return;
  }
  ShowText(numbers.empty() ? std::string() : std::to_string(numbers.front()));
  if (!Holds(index)) index = 0;
}

void ListHandlerStepper::Write() {
  auto settings = ConnectMenu::instance.get();
  // OnEnable can call this before Init, so the settings and the index are both checked.
  if (!settings || !Holds(index)) return;
  WriteField(*settings, numbers[static_cast<size_t>(index)]);
}

}  // namespace game
