// How long sampling the clips of animated characters into their bones and making their skin
// matrices takes, headless, per frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/animation.h"
#include "platform/physics/shape_colliders.h"
#include "platform/presentation.h"
#include "platform/resources.h"
#include "platform/test_world.h"

namespace {

void BM_AnimateAndSkinCharacters(benchmark::State& state) {
  platform::TestWorld world;
  auto soldier = world.resources().LoadContent<platform::Template>("tests/models/Soldier");
  const int characters = static_cast<int>(state.range(0));
  std::vector<platform::Ref<platform::MeshRenderer>> bodies;
  for (int i = 0; i < characters; ++i) {
    auto& o = world.Instantiate(*soldier, platform::vec3(i % 8, 0, i / 8), platform::kIdentity);
    auto& clips = *o.GetComponent<platform::Animation>();
    clips.wrapMode = platform::WrapMode::Loop;
    // Each is half way through a cross-fade from standing to running (held there), with a wave mixed
    // onto its right arm on a higher layer.
    clips.Play("idle");
    clips.CrossFade("run", 1e6f);
    clips.State("run")->weight = 0.5f;
    auto& wave = *clips.State("wave");
    wave.layer = 1;
    wave.AddMixingTransform(*o.GetComponent<platform::MeshRenderer>()->FindBone("Shoulder.R"));
    clips.Play("wave");
    clips.State("run")->time = 0.1f * static_cast<float>(i);
    bodies.push_back(o.GetComponent<platform::MeshRenderer>());
  }
  std::vector<glm::mat4> palette;
  world.Step(1 / 60.f);
  for (auto _ : state) {
    world.Step(1 / 60.f);
    for (const auto& body : bodies) body->modelTree()->SkinMatrices(*body->model, 0, palette);
    benchmark::DoNotOptimize(palette.data());
  }
}
BENCHMARK(BM_AnimateAndSkinCharacters)->Arg(40)->Unit(benchmark::kMillisecond);

// The same running characters in a world that draws nothing, each with a hit box on its head that the physics
// follows: only the head and the bones above it need setting each frame.
void BM_AnimateCharactersWithHeadHitBoxesHeadless(benchmark::State& state) {
  platform::TestWorld world;
  auto soldier = world.resources().LoadContent<platform::Template>("tests/models/Soldier");
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
    auto& o = world.Instantiate(*soldier, platform::vec3(i % 8, 0, i / 8), platform::kIdentity);
    auto& clips = *o.GetComponent<platform::Animation>();
    clips.wrapMode = platform::WrapMode::Loop;
    clips.Play("run");
    clips.State("run")->time = 0.1f * static_cast<float>(i);
    auto& head = o.GetComponent<platform::MeshRenderer>()->FindBone("Head")->gameObject();
    head.AddComponent<platform::SphereCollider>().radius = 0.14f;
  }
  world.Step(1 / 60.f);
  for (auto _ : state) world.Step(1 / 60.f);
}
BENCHMARK(BM_AnimateCharactersWithHeadHitBoxesHeadless)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
