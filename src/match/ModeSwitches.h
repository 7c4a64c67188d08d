#pragma once
// Objects of the shared map scenes that only some modes need: each member shows, hides or removes its own
// object once, when created or when the scene starts, by the room's mode or the offline one.

#include <string>

#include "platform/audio.h"
#include "platform/behaviour.h"

namespace game {

// When created: hidden while the network runs in its offline mode (the campaign).
class DisableIfOffline : public platform::Behaviour {
 public:
  void Awake() override;
};

// The offline music: it plays offline except in the wave mode, and is removed in a room.
class PlayIfOfflineAndNotWave : public platform::Behaviour {
 public:
  platform::Ref<platform::AudioSource> audioSource;

  void Awake() override { audioSource = GetComponent<platform::AudioSource>(); }
  void Start() override;
};

// Hidden in a "TDM", "DM" or "YouVsBots" room.
class DisableAsTDMAndDM : public platform::Behaviour {
 public:
  void Start() override;
};

// Shown only in a "TDM", "DM" or "YouVsBots" room.
class DisableIfNotTDMOrDM : public platform::Behaviour {
 public:
  void Start() override;
};

// When created: hidden offline, and in a room whose mode is `gameMode` (with `invert`: is not).
class DisableIfGame : public platform::Behaviour {
 public:
  std::string gameMode;
  bool invert = false;

  static void Describe(platform::TypeInfo<DisableIfGame>& t);
  void Awake() override;
};

// Shown offline and in a "Survival" room, hidden in every other room.
class DisableIfNotGameMode : public platform::Behaviour {
 public:
  void Start() override;
};

// Shown in a "Survival" room; elsewhere hidden, unless `m_override` and the offline mode is "SpWave".
class DisableIfNotSurvival : public platform::Behaviour {
 public:
  bool m_override = false;

  static void Describe(platform::TypeInfo<DisableIfNotSurvival>& t);
  void Start() override;
};

// Hidden when the match manager runs "GunGame" or "FindObject".
class DisableIfNewMod : public platform::Behaviour {
 public:
  void Start() override;
};

}  // namespace game
