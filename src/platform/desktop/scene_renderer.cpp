/*
 * Draws one frame of the 3D world into the window's framebuffer. Mesh renderers are first
 * flattened into opaque and clear draw items, which the later passes share. The sun's depth map is
 * rendered next, because the lit passes sample it; then come skinned meshes, instanced batches,
 * terrain and sky, and finally the blended items and particles, which need the finished depth
 * buffer. GL state carries over from step to step, so moving a pass means checking the winding,
 * program, blending and depth writes it relies on.
 */
#include "platform/desktop/scene_renderer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/camera.h"
#include "platform/desktop/effect_shaders.h"
#include "platform/desktop/frustum.h"
#include "platform/desktop/lit_pass.h"
#include "platform/desktop/shaders.h"
#include "platform/presentation.h"
#include "platform/render_settings.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace platform::desktop {

namespace {

constexpr float kAmbient = 0.4f;

// A scene without a directional light is lit by this sun, which casts shadows when the settings have them.
const glm::vec3 kDefaultSunDirection = glm::normalize(glm::vec3(0.38f, -0.77f, 0.51f));
const glm::vec3 kDefaultSunColor{0.9f, 0.86f, 0.8f};

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The radius of a sphere round each unit shape's centre that holds it, by MeshShape.
constexpr std::array<float, 7> kShapeRadius{0, 0.87f, 0.5f, 1.0f, 1.12f, 7.08f, 0.71f};

// The columns' lengths are the scales along each axis. Scales of 1, 3 and 2 give 3, so a shape of
// radius 0.87 is culled with a sphere of 2.61.
float LargestScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// Items that can share one instanced draw: same mesh, picture, tiling, colour and winding.
struct BatchKey {
  const GlMesh* mesh;
  Texture* texture;
  float tileSize;
  std::array<float, 4> color;
  bool mirrored;
  // Gives std::map its ordering. Pointers compare by address, so the order of batches carries no
  // meaning.
  auto operator<=>(const BatchKey&) const = default;
};

}  // namespace

// Particles, sky and terrain report into the same error before this body runs. A failed build here
// returns early and leaves the shape meshes unmade, so the caller has to look at error before
// drawing.
SceneRenderer::SceneRenderer(World& world, std::string& error)
    : textures_(world.resources().contentDir(), world.log()), models_(world.log()), particles_(error), sky_(error), terrain_(error) {
  if (!lit_.Build(shaders::kLitVertex, shaders::kLitFragment, error)) return;
  if (!depth_.Build(shaders::kDepthVertex, shaders::kDepthFragment, error)) return;
  if (!instanced_.Build(shaders::kInstancedVertex, shaders::kLitFragment, error)) return;
  for (size_t i = 0; i < meshes_.size(); ++i) {
    auto shape = static_cast<MeshShape>(i);
    // The slot for None stays null, which is how Draw recognises a renderer with no shape to show.
    if (shape != MeshShape::None) meshes_[i] = std::make_unique<GlMesh>(BuildShape(shape));
  }
}

void SceneRenderer::Draw(World& world, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  Ref<Camera> camera = Camera::main(world);
  // With no main camera the window is still cleared, so the previous picture does not linger.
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
    item.radius = kShapeRadius[index] * LargestScale(model);
    item.tileSize = r->material.tileSize;
    (c.a < 1 ? clear : opaque).push_back(item);
  }
  // Blending depends on order, so far items go first. Opaque items need no sort, as the depth test
  // settles them.
  std::sort(clear.begin(), clear.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  // Joint matrices already carry vertices to their final place, so a skinned item gets an identity
  // model matrix; applying its own as well would move it twice.
  auto pose = [](GlProgram& program, const DrawItem& item) {
    program.Set("uSkinned", item.joints ? 1 : 0);
    if (item.joints) program.Set("uJoints", *item.joints);
    program.Set("uModel", item.joints ? glm::mat4(1) : item.model);
  };

  Ref<Light> sun;
  for (const Ref<Light>& l : world.FindObjectsOfType<Light>())
    if (l->enabled() && l->type == LightType::Directional) {
      // The first enabled directional light found is the sun; further ones add nothing.
      sun = l;
      break;
    }
  glm::vec3 lightDirection = sun ? glm::normalize(sun->transform().forward()) : kDefaultSunDirection;
  glm::vec3 lightColor = sun ? Rgb(sun->color) * sun->intensity : kDefaultSunColor;

  // The light's depth map, fitted round the part of the view out to the shadow distance.
  bool shadowed = (!sun || sun->shadows) && settings.shadows;
  // Stays the identity when shadows are off; uShadows is then 0 and the shader never looks the map
  // up.
  glm::mat4 lightViewProjection(1);
  if (shadowed) {
    Sphere slice = ViewSlice(*camera, settings.shadowDistance);
    lightViewProjection = shadows_.Begin(settings.shadowResolution, lightDirection, slice.centre, slice.radius);
    depth_.Use();
    depth_.Set("uLightViewProjection", lightViewProjection);
    glEnable(GL_DEPTH_TEST);
    // Both sides of a surface write depth, so an open or mirrored mesh casts a shadow whichever
    // way it winds.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep slopes, so lit surfaces do not
    // shadow themselves. It works together with the small bias in Lit.
    glPolygonOffset(2, 4);
    // The view frustum is not consulted here, since something off screen can still throw its
    // shadow into view. Clear items cast none.
    for (const DrawItem& item : opaque) {
      if (!item.castShadows) continue;
      pose(depth_, item);
      item.mesh->Draw();
    }
    terrain_.DrawDepth(world, lightViewProjection, slice.centre, slice.radius);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The depth pass drew into the shadow map at its own size, so the window's target and viewport
    // must return before the clear below.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  }

  const Color& background = camera->backgroundColor;
  const std::optional<Material>& skybox = ::platform::RenderSettings::Of(world).skybox;
  // Fog fades towards the sky's horizon colour, or the clear colour without a skybox, so distant
  // things blend into what lies behind them.
  glm::vec3 fogColor = skybox ? SkyHorizon(*skybox) : Rgb(background);
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  LitPass pass;
  pass.viewProjection = camera->projectionMatrix() * camera->viewMatrix();
  pass.lightViewProjection = lightViewProjection;
  pass.lightDirection = lightDirection;
  pass.lightColor = lightColor;
  pass.ambient = glm::vec3(kAmbient);
  pass.eye = eye;
  pass.shadowed = shadowed;
  pass.shadowMap = shadows_.texture();
  // One step of the shader's 3 by 3 shadow filter: at a resolution of 2048 it is about 0.0005 of
  // the map's width.
  pass.shadowTexel = shadowed ? 1.0f / static_cast<float>(shadows_.resolution()) : 0.0f;
  pass.fog = settings.fog;
  pass.fogColor = fogColor;
  pass.fogDensity = settings.fogDensity;
  Frustum view(pass.viewProjection);
  // A negative radius marks an item without known bounds, which is drawn untested.
  auto seen = [&](const DrawItem& item) { return item.radius < 0 || view.Sees(glm::vec3(item.model[3]), item.radius); };

  lit_.Use();
  pass.Apply(lit_);
  lit_.Set("uTexture", 0);

  auto draw = [&](const DrawItem& item) {
    GLuint texture = item.texture ? textures_.Get(*item.texture) : 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    lit_.Set("uTextured", texture ? 1 : 0);
    lit_.Set("uTile", item.tileSize);
    lit_.Set("uColor", item.color);
    pose(lit_, item);
    glm::mat3 linear(item.model);
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // multiplies a normal's x by 0.5.
    lit_.Set("uNormalMatrix", glm::transpose(glm::inverse(linear)));
    // The world is left-handed: fronts wind clockwise on screen, unless the object is mirrored.
    glFrontFace(glm::determinant(linear) < 0 ? GL_CCW : GL_CW);
    item.mesh->Draw();
  };
  // Skinned items one by one; the rest gathered into instanced draws.
  std::map<BatchKey, std::vector<glm::mat4>> batches;
  for (const DrawItem& item : opaque) {
    if (!seen(item)) continue;
    if (item.joints) {
      draw(item);
      continue;
    }
    // Winding is set once per draw call, so mirrored copies need a batch of their own. Forty
    // matching crates make one draw; tinting one of them makes a second.
    BatchKey key{item.mesh, item.texture, item.tileSize, {item.color.x, item.color.y, item.color.z, item.color.w},
                 glm::determinant(glm::mat3(item.model)) < 0};
    batches[key].push_back(item.model);
  }
  instanced_.Use();
  // Uniforms belong to a program, so the values given to lit_ have to be set again here.
  pass.Apply(instanced_);
  instanced_.Set("uTexture", 0);
  for (const auto& [key, models] : batches) {
    GLuint texture = key.texture ? textures_.Get(*key.texture) : 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    instanced_.Set("uTextured", texture ? 1 : 0);
    instanced_.Set("uTile", key.tileSize);
    instanced_.Set("uColor", glm::vec4(key.color[0], key.color[1], key.color[2], key.color[3]));
    glFrontFace(key.mirrored ? GL_CCW : GL_CW);
    instances_.Draw(*key.mesh, models);
  }
  // The batches may leave clockwise fronts behind, so the terrain starts from GL's default
  // winding.
  glFrontFace(GL_CCW);
  terrain_.Draw(world, pass, view, textures_);
  // The sky last of the solid things, so only what they leave uncovered is shaded.
  if (skybox) sky_.Draw(*skybox, *camera, lightDirection, lightColor, textures_);
  // Other programs have been in use since the skinned items, and the draw helper sets its uniforms
  // on lit_ without selecting it.
  lit_.Use();
  if (!clear.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Clear items are tested against solid depth but write none, so they cannot hide see-through
    // things drawn after them.
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : clear)
      if (seen(item)) draw(item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glFrontFace(GL_CCW);
  // Takes the same fog values as the lit pass, so particles fade at the same rate as the things
  // around them.
  particles_.Draw(world, *camera, ViewFog{settings.fog, fogColor, settings.fogDensity}, textures_);
  glBindVertexArray(0);
}

}  // namespace platform::desktop
