#pragma once
// The single-player picker of the most enemies at once; it remembers its choice across runs.

#include "match/ListHandlerBase.h"

namespace game {

class ListHandlerMaxAiSP : public ListHandlerStepper {
 public:
  // Prefixed: the chosen position and the number there.
  static inline const char* const kIndexKey = "MaxAI";
  static inline const char* const kValueKey = "MaxAII";

  static void Describe(platform::TypeInfo<ListHandlerMaxAiSP>& t);
  void Awake() override { Init(); }
  void OnEnable() override { Remember(); }
  // Also run by the single-player set-up menu for the pickers below it.
  void Init();

 protected:
  void WriteField(ConnectMenu& settings, int number) override;
  void Stepped() override { Remember(); }

 private:
  // Writes the match settings and both keys.
  void Remember();
};

}  // namespace game
