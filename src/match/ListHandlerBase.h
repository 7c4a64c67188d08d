#pragma once
// The option pickers: a designer's list of numbers stepped through with a previous and a next arrow, the
// current one shown in a text. No wrap-around at either end.

#include <vector>

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"

namespace game {

class ConnectMenu;

class ListHandlerBase : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Text> text;
  std::vector<int> numbers;
  int index = 0;

  void Next();
  void Previous();

 protected:
  template <class T>
  static void DescribeList(platform::TypeInfo<T>& t);

  bool Holds(int position) const { return position >= 0 && position < static_cast<int>(numbers.size()); }
  void Show(int position);  // the number at a position of the list, or nothing outside it
  void ShowText(const std::string& shown);
  // After an arrow moved the index.
  virtual void Stepped() = 0;
};

// A picker that writes its number into one field of the match settings, starting at `startIndex`.
class ListHandlerStepper : public ListHandlerBase {
 public:
  int startIndex = -1;  // -1: show the first number and keep `index`

  void OnEnable() override { Write(); }
  void Init();

 protected:
  template <class T>
  static void DescribeStepper(platform::TypeInfo<T>& t);

  // Applies the start position: the shown number, and the index that is written.
  void StartAt();
  // Writes the current number into the match settings; nothing with an empty list or no settings.
  void Write();
  virtual void WriteField(ConnectMenu& settings, int number) = 0;
  void Stepped() override { Write(); }
};

}  // namespace game
