#pragma once
// Game time, real time and the frame clock of one world.

#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

class Time {
 public:
  // Game time in seconds: scaled, frozen at time scale 0. Inside a fixed step it is the step's time.
  float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
  double timeAsDouble() const { return inFixedStep_ ? fixedTime_ : time_; }
  // The frame's scaled step; inside a fixed step, the fixed step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  float fixedTime() const { return static_cast<float>(fixedTime_); }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0 ? dt : fixedDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  // Seconds of real time since the world started.
  double realtimeSinceStartup() const { return realtime_; }
  uint64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int maxFixedStepsPerFrame() const { return maxFixedSteps_; }
  void SetMaxFixedStepsPerFrame(int n) { maxFixedSteps_ = n > 0 ? n : 1; }

  // The wall clock; tests may replace it.
  std::chrono::system_clock::time_point Now() const { return wallClock_ ? wallClock_() : std::chrono::system_clock::now(); }
  void SetWallClock(std::function<std::chrono::system_clock::time_point()> clock) { wallClock_ = std::move(clock); }

 private:
  friend class World;

  double time_ = 0;
  double fixedTime_ = 0;
  double unscaledTime_ = 0;
  double realtime_ = 0;
  double accumulator_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  int targetFrameRate_ = -1;
  int maxFixedSteps_ = 8;
  std::function<std::chrono::system_clock::time_point()> wallClock_;
};

}  // namespace platform
