#pragma once
// The plain pickers of the lobby and the single-player set-up, one per field of the match settings.
// Each starts when it is created (objects to spawn: when its scene starts) and writes its number again
// whenever it is shown, so the panel shown last decides.

#include "match/ListHandlerBase.h"

namespace game {

class ListHandlerMaxAi : public ListHandlerStepper {
 public:
  static void Describe(platform::TypeInfo<ListHandlerMaxAi>& t);
  void Awake() override { Init(); }

 protected:
  void WriteField(ConnectMenu& settings, int number) override;
};

class ListHandlerMaxKills : public ListHandlerStepper {
 public:
  static void Describe(platform::TypeInfo<ListHandlerMaxKills>& t);
  void Awake() override { Init(); }

 protected:
  void WriteField(ConnectMenu& settings, int number) override;
};

class ListHandlerMaxObject : public ListHandlerStepper {
 public:
  static void Describe(platform::TypeInfo<ListHandlerMaxObject>& t);
  void Start() override { Init(); }
  void OnEnable() override;

 protected:
  void WriteField(ConnectMenu& settings, int number) override;
};

class ListHandlerAiToKill : public ListHandlerStepper {
 public:
  static void Describe(platform::TypeInfo<ListHandlerAiToKill>& t);
  void Awake() override { Init(); }

 protected:
  void WriteField(ConnectMenu& settings, int number) override;
};

class ListHandlerFindObjects : public ListHandlerStepper {
 public:
  static void Describe(platform::TypeInfo<ListHandlerFindObjects>& t);
  void Awake() override { Init(); }

 protected:
  void WriteField(ConnectMenu& settings, int number) override;
};

class ListHandlerTime : public ListHandlerStepper {
 public:
  static void Describe(platform::TypeInfo<ListHandlerTime>& t);
  void Awake() override { Init(); }

 protected:
  void WriteField(ConnectMenu& settings, int number) override;
};

}  // namespace game
