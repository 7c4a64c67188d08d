#include "platform/desktop/scene_renderer.h"

#include <algorithm>
#include <vector>

#include "platform/camera.h"
#include "platform/desktop/shaders.h"
#include "platform/presentation.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace platform::desktop {

namespace {

constexpr float kAmbient = 0.4f;

// A scene without a directional light is lit by this sun, which casts shadows when the settings have them.
const glm::vec3 kDefaultSunDirection = glm::normalize(glm::vec3(0.38f, -0.77f, 0.51f));
const glm::vec3 kDefaultSunColor{0.9f, 0.86f, 0.8f};

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

SceneRenderer::SceneRenderer(World& world, std::string& error)
    : textures_(world.resources().contentDir(), world.log()), models_(world.log()), particles_(error) {
  if (!lit_.Build(shaders::kLitVertex, shaders::kLitFragment, error)) return;
  if (!depth_.Build(shaders::kDepthVertex, shaders::kDepthFragment, error)) return;
  for (size_t i = 0; i < meshes_.size(); ++i) {
    auto shape = static_cast<MeshShape>(i);
    if (shape != MeshShape::None) meshes_[i] = std::make_unique<GlMesh>(BuildShape(shape));
  }
}

void SceneRenderer::Draw(World& world, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  Ref<Camera> camera = Camera::main(world);
  if (!camera) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  RenderSettings settings = CurrentRenderSettings(world);
  glm::vec3 eye = camera->transform().position();

  std::vector<DrawItem> opaque, clear;
  models_.BeginFrame();
  for (const Ref<MeshRenderer>& r : world.FindObjectsOfType<MeshRenderer>()) {
    if (r->enabled() && r->model) {
      models_.Collect(*r, eye, opaque, clear);
      continue;
    }
    auto index = static_cast<size_t>(r->mesh);
    if (!r->enabled() || index >= meshes_.size() || !meshes_[index]) continue;
    const glm::mat4& model = r->transform().localToWorldMatrix();
    const Color& c = r->material.color;
    DrawItem item{meshes_[index].get(), model, glm::length(glm::vec3(model[3]) - eye), r->material.mainTexture.get(),
                  {c.r, c.g, c.b, c.a}, r->castShadows};
    (c.a < 1 ? clear : opaque).push_back(item);
  }
  std::sort(clear.begin(), clear.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  auto pose = [](GlProgram& program, const DrawItem& item) {
    program.Set("uSkinned", item.joints ? 1 : 0);
    if (item.joints) program.Set("uJoints", *item.joints);
    program.Set("uModel", item.joints ? glm::mat4(1) : item.model);
  };

  Ref<Light> sun;
  for (const Ref<Light>& l : world.FindObjectsOfType<Light>())
    if (l->enabled() && l->type == LightType::Directional) {
      sun = l;
      break;
    }
  glm::vec3 lightDirection = sun ? glm::normalize(sun->transform().forward()) : kDefaultSunDirection;
  glm::vec3 lightColor = sun ? Rgb(sun->color) * sun->intensity : kDefaultSunColor;

  // The light's depth map, fitted around the near part of the view.
  bool shadowed = (!sun || sun->shadows) && settings.shadows;
  glm::mat4 lightViewProjection(1);
  if (shadowed) {
    float radius = settings.shadowDistance * 0.5f;
    glm::vec3 focus = eye + camera->transform().forward() * radius;
    lightViewProjection = shadows_.Begin(settings.shadowResolution, lightDirection, focus, radius);
    depth_.Use();
    depth_.Set("uLightViewProjection", lightViewProjection);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2, 4);
    for (const DrawItem& item : opaque) {
      if (!item.castShadows) continue;
      pose(depth_, item);
      item.mesh->Draw();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  }

  const Color& sky = camera->backgroundColor;
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  lit_.Use();
  lit_.Set("uViewProjection", camera->projectionMatrix() * camera->viewMatrix());
  lit_.Set("uLightViewProjection", lightViewProjection);
  lit_.Set("uLightDirection", lightDirection);
  lit_.Set("uLightColor", lightColor);
  lit_.Set("uAmbient", glm::vec3(kAmbient));
  lit_.Set("uShadows", shadowed ? 1 : 0);
  lit_.Set("uShadowTexel", shadowed ? 1.0f / static_cast<float>(shadows_.resolution()) : 0.0f);
  lit_.Set("uFog", settings.fog ? 1 : 0);
  lit_.Set("uFogColor", Rgb(sky));
  lit_.Set("uFogDensity", settings.fogDensity);
  lit_.Set("uCameraPosition", eye);
  lit_.Set("uTexture", 0);
  lit_.Set("uShadowMap", 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowed ? shadows_.texture() : 0);
  glActiveTexture(GL_TEXTURE0);

  auto draw = [&](const DrawItem& item) {
    GLuint texture = item.texture ? textures_.Get(*item.texture) : 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    lit_.Set("uTextured", texture ? 1 : 0);
    lit_.Set("uColor", item.color);
    pose(lit_, item);
    glm::mat3 linear(item.model);
    lit_.Set("uNormalMatrix", glm::transpose(glm::inverse(linear)));
    // The world is left-handed: fronts wind clockwise on screen, unless the object is mirrored.
    glFrontFace(glm::determinant(linear) < 0 ? GL_CCW : GL_CW);
    item.mesh->Draw();
  };
  for (const DrawItem& item : opaque) draw(item);
  if (!clear.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : clear) draw(item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glFrontFace(GL_CCW);
  particles_.Draw(world, *camera, ViewFog{settings.fog, Rgb(sky), settings.fogDensity}, textures_);
  glBindVertexArray(0);
}

}  // namespace platform::desktop
