/*
 * Checks the way of a sound from file to speaker: SoundBank turns a wave file into stereo samples
 * at the mix rate, VoiceGain derives a left and a right volume from positions, and Mixer adds the
 * voices up into interleaved frames. Update hands the mixer the whole list of voices that should
 * sound, and Mix moves them on by the frames it writes. The mixer tests play ramps, so an output
 * number tells which frame was read and at what gain.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/desktop/mixer.h"
#include "platform/resources.h"
#include "platform/test_world.h"

using namespace platform;
using namespace platform::desktop;

namespace {

// A clip of `frames` frames whose left channel counts 1, 2, 3... and right channel -1, -2, -3...
Pcm Ramp(int frames, int rate = 100) {
  Pcm pcm;
  pcm.rate = rate;
  for (int i = 1; i <= frames; ++i) pcm.samples.insert(pcm.samples.end(), {i / 1000.0f, -i / 1000.0f});
  return pcm;
}

// The id stands in the key as the start time, which keeps two voices on the same clip apart. The
// voice only points at the samples, so the Pcm has to outlive its use in the mixer.
MixVoice Voice(const Pcm& pcm, int id, bool loop = false) {
  MixVoice v;
  v.key.clip = &pcm;
  v.key.startedAt = id;
  v.pcm = &pcm;
  v.loop = loop;
  return v;
}

// Keeps the even floats, which are the left channel, and scales them so that frame 3 of a ramp at
// gain 1 reads 3. Each call moves the mixer on, so the next one continues from there.
std::vector<float> Left(Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  mixer.Mix(out.data(), frames);
  std::vector<float> left;
  for (int i = 0; i < frames; ++i) left.push_back(std::round(out[i * 2] * 1000));
  return left;
}

TEST(Mixer, VoicesGoOnWhereTheyAreAcrossUpdatesAndStopWhenDropped) {
  Pcm pcm = Ramp(10);
  Mixer mixer;
  MixVoice v = Voice(pcm, 1);
  v.left = 2;
  mixer.Update({v});
  EXPECT_EQ(Left(mixer, 3), (std::vector<float>{2, 4, 6}));
  // Elapsed is still 0 in this voice, so a mixer that took it as new would give 2, 4 again instead
  // of frames 4 and 5 at gain 2.
  mixer.Update({v});  // the same voice: no restart
  EXPECT_EQ(Left(mixer, 2), (std::vector<float>{8, 10}));
  mixer.Update({});
  EXPECT_EQ(Left(mixer, 2), (std::vector<float>{0, 0}));
}

TEST(Mixer, NewVoicesStartWhereTheirTimeHasGotToAndEndOrLoop) {
  Pcm pcm = Ramp(4);
  Mixer mixer;
  MixVoice late = Voice(pcm, 1);
  late.elapsed = 0.02;  // two frames at 100 per second
  MixVoice looping = Voice(pcm, 2, true);
  looping.elapsed = 0.05;  // a frame past the first turn
  looping.left = 10;
  mixer.Update({late, looping});
  // The late voice skips two frames and has 3 and 4 left. The looping one is 0.05 * 100 = 5 frames
  // in, and 5 mod 4 = 1, so it begins at frame 2 with gain 10: 20, 30, 40, then 10 again.
  EXPECT_EQ(Left(mixer, 6), (std::vector<float>{3 + 20, 4 + 30, 40, 10, 20, 30}));
  EXPECT_EQ(mixer.playing(), 1u);  // the one-shot is over
}

TEST(Mixer, PitchStepsThroughTheClipFasterAndStereoStaysApart) {
  Pcm pcm = Ramp(8);
  Mixer mixer;
  MixVoice v = Voice(pcm, 1);
  v.pitch = 1.5f;
  v.right = 0.5f;
  mixer.Update({v});
  std::vector<float> out(8);
  mixer.Mix(out.data(), 4);
  // At pitch 1.5 the read positions are 0, 1.5 and 3, which give 1, 2.5 and 4 thousandths on the
  // left; the right of the third is -4 * 0.5 = -2.
  EXPECT_NEAR(out[0], 0.001f, 1e-6f);
  EXPECT_NEAR(out[2], 0.0025f, 1e-6f);  // halfway between the second and third frames
  EXPECT_NEAR(out[4], 0.004f, 1e-6f);
  EXPECT_NEAR(out[5], -0.002f, 1e-6f);
}

TEST(VoiceGain, FallsOffWithDistanceAndPansToTheListenersSide) {
  ListenerPose listener{{0, 0, 0}, {1, 0, 0}};
  struct Case {
    float blend;
    vec3 at;
    float left, right;
  } cases[] = {
      {1, {0, 0, 1}, 1, 1},           // within the minimum distance
      {1, {0, 0, 4}, 0.5f, 0.5f},     // minDistance / distance
      {1, {0, 0, 30}, 0, 0},          // past the maximum distance
      {0, {0, 0, 30}, 1, 1},          // flat sounds ignore where they are
      {1, {2, 0, 0}, 0, 1},           // fully to the right
      {0.5f, {-2, 0, 0}, 1, 0.5f},    // half positional, to the left
  };
  for (const Case& c : cases) {
    // Volume 1, minimum distance 2 and maximum 20: a sound 4 away gets 2 / 4 = 0.5. At blend 0.5
    // the gain lies midway between the flat 1, 1 and the positional 1, 0, hence 0.5 on the right.
    StereoGain g = VoiceGain(1, c.blend, 2, 20, c.at, listener);
    EXPECT_NEAR(g.left, c.left, 1e-5f) << c.at.x << "," << c.at.z << " blend " << c.blend;
    EXPECT_NEAR(g.right, c.right, 1e-5f) << c.at.x << "," << c.at.z << " blend " << c.blend;
  }
  EXPECT_NEAR(VoiceGain(0.5f, 0, 1, 10, {}, listener).left, 0.5f, 1e-6f);
}

TEST(SoundBank, ConvertsAWaveFileToStereoAtTheMixRateAndLogsAMissingOne) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("brackenfall-bank-" + std::to_string(::getpid()));
  fs::create_directories(dir / "sounds");
  {
    // 0.1 s of 16-bit mono at 24 kHz, every sample at half scale.
    const uint32_t rate = 24000, samples = 2400, bytes = samples * 2;
    std::ofstream f(dir / "sounds" / "beep.wav", std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    f.write("data", 4);
    u32(bytes);
    for (uint32_t i = 0; i < samples; ++i) u16(16384);
  }
  WorldOptions options = TestWorld::Quiet();
  options.contentDir = dir;
  TestWorld world(options);
  auto clip = world.resources().LoadContent<AudioClip>("sounds/beep");
  ASSERT_TRUE(clip);
  SoundBank bank(dir, 48000, world.log());
  const Pcm* pcm = bank.Get(*clip);
  ASSERT_NE(pcm, nullptr);
  // 2400 frames at 24 kHz last 0.1 s, which is 4800 at 48 kHz. Samples 1000 and 1001 are the two
  // sides of frame 500, and 16384 / 32768 = 0.5.
  EXPECT_EQ(pcm->frames(), 4800u);
  EXPECT_NEAR(pcm->samples[1000], 0.5f, 1e-3f);
  EXPECT_NEAR(pcm->samples[1001], 0.5f, 1e-3f);
  EXPECT_EQ(bank.Get(*clip), pcm);  // read once

  fs::remove(dir / "sounds" / "beep.wav");
  // The first bank already holds the sound, so only a new one has to go back to the file that is
  // now gone.
  SoundBank later(dir, 48000, world.log());
  EXPECT_EQ(later.Get(*clip), nullptr);
  EXPECT_TRUE(world.log().Contains("cannot play sound"));
  fs::remove_all(dir);
}

}  // namespace
