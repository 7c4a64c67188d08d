/*
 * Extends the options panel with four terrain sliders and a fog look of its own. Each terrain
 * setting is a constant that ties a slider, a text, a preference key and a terrain value together,
 * and Apply carries the slider's value to the other three. The base Start calls StartFirst, which
 * restores and applies these settings ahead of the common ones; later each slider's handler calls
 * Apply for its own setting.
 */
#include "frontend/PauseMenuSdkNew.h"

#include "frontend/OptionsPanelDescribe.h"
#include "frontend/SceneFog.h"
#include "platform/terrain.h"
#include "platform/text_format.h"

namespace game {

namespace {

// One terrain setting: its slider and text, its key and value when nothing is stored, the label it shows
// and the terrain value it sets.
struct TerrainSetting {
  // Held as a pointer to member, so one constant serves every panel instance:
  // panel.*setting.slider picks that panel's own slider.
  platform::Ref<platform::ui::Slider> PauseMenuSdkNew::*slider;
  platform::Ref<platform::ui::Text> PauseMenuSdkNew::*text;
  const char* key;
  // Used only while the key is missing. Apply then stores the slider's value, so later starts read
  // the key instead.
  float unset;
  const char* label;
  bool metres;  // shown as "<value> M", else with two decimals
  float platform::Terrain::*value;
};

const TerrainSetting kGrass{&PauseMenuSdkNew::grassSlider, &PauseMenuSdkNew::grassTxt, "Grass", 0.2f,
                            "<color=red>Default = 0.35 || </color>Grass Populate = ", false,
                            &platform::Terrain::detailObjectDensity};
const TerrainSetting kTrees{&PauseMenuSdkNew::treeSlider, &PauseMenuSdkNew::treeTxt, "TreeDistance", 100,
                            "<color=red>Default = 150 || </color>Tree Distance = ", true,
                            &platform::Terrain::treeDistance};
const TerrainSetting kGrassDistance{&PauseMenuSdkNew::grassDetailDistanceSlider, &PauseMenuSdkNew::grassDetailDistanceTxt,
                                    "GrassDetailDistance", 50, "<color=red>Default = 60 || </color>Grass Distance = ",
                                    true, &platform::Terrain::detailObjectDistance};
const TerrainSetting kBaseMapDistance{&PauseMenuSdkNew::textureBaseMapDistanceSlider,
                                      &PauseMenuSdkNew::textureBaseMapDistanceTxt, "TextureBaseMapDistance", 50,
                                      "<color=red>Default = 50 || </color>Texture Quality Distance = ", true,
                                      &platform::Terrain::basemapDistance};
// StartFirst restores just what is listed here, so a new setting needs an entry as well as a
// handler.
const TerrainSetting* const kTerrainSettings[] = {&kGrass, &kTrees, &kGrassDistance, &kBaseMapDistance};

// A map without terrain keeps the choice for the next one that has it.
void Apply(PauseMenuSdkNew& panel, const TerrainSetting& setting) {
  const auto& slider = panel.*setting.slider;
  // Without a slider there is no value to carry, so the terrain, the text and the stored key all
  // stay untouched.
  if (!slider) return;
  const float v = slider->value();
  if (auto terrain = platform::Terrain::activeTerrain(panel.world())) (*terrain).*setting.value = v;
  if (const auto& text = panel.*setting.text)
    text->text = setting.label + (setting.metres ? platform::text::Float(v) + " M" : platform::text::TwoDecimals(v));
  panel.world().prefs().SetFloat(setting.key, v);
}

}  // namespace

void PauseMenuSdkNew::Describe(platform::TypeInfo<PauseMenuSdkNew>& t) {
  DescribePanel(t);
  t.field("fogSDensity", &PauseMenuSdkNew::fogSDensity)
      .field("fogCollors", &PauseMenuSdkNew::fogCollors)
      .field("isSquared", &PauseMenuSdkNew::isSquared)
      .field("shadowTrue", &PauseMenuSdkNew::shadowTrue)
      .field("grassSlider", &PauseMenuSdkNew::grassSlider)
      .field("treeSlider", &PauseMenuSdkNew::treeSlider)
      .field("grassDetailDistanceSlider", &PauseMenuSdkNew::grassDetailDistanceSlider)
      .field("textureBaseMapDistanceSlider", &PauseMenuSdkNew::textureBaseMapDistanceSlider)
      .field("grassTxt", &PauseMenuSdkNew::grassTxt)
      .field("treeTxt", &PauseMenuSdkNew::treeTxt)
      .field("grassDetailDistanceTxt", &PauseMenuSdkNew::grassDetailDistanceTxt)
      .field("textureBaseMapDistanceTxt", &PauseMenuSdkNew::textureBaseMapDistanceTxt)
      .field("uiSettingsTerrainActive", &PauseMenuSdkNew::uiSettingsTerrainActive)
      .field("hideSettingMap", &PauseMenuSdkNew::hideSettingMap)
      .message("GrasshCange", &PauseMenuSdkNew::GrasshCange)
      .message("TreeDistanceCange", &PauseMenuSdkNew::TreeDistanceCange)
      .message("GrassDetailDistanceCange", &PauseMenuSdkNew::GrassDetailDistanceCange)
      .message("TextureBaseMapDistanceCange", &PauseMenuSdkNew::TextureBaseMapDistanceCange);
}
PLATFORM_COMPONENT(PauseMenuSdkNew);

void PauseMenuSdkNew::StartFirst() {
  // Set ahead of the early return, so it also holds where the terrain settings are switched off.
  world().time().SetTargetFrameRate(300);
  // On this path the terrain keys are neither read nor written, so choices made on another map
  // survive.
  if (!uiSettingsTerrainActive) {
    for (const auto& object : hideSettingMap)
      if (object) object->SetActive(false);
    return;
  }
  auto& prefs = world().prefs();
  for (const TerrainSetting* setting : kTerrainSettings) {
    if (const auto& slider = this->*setting->slider)
      slider->SetValueWithoutNotify(prefs.HasKey(setting->key) ? prefs.GetFloat(setting->key) : setting->unset);
    // Called directly because the slider was set without notifying. With no "TreeDistance" key, a
    // slider whose range allows 100 takes it, the active terrain's treeDistance becomes 100 and
    // the key is stored as 100.
    Apply(*this, *setting);
  }
}

// Also reached from the base Start through the virtual call, so the fog gets this panel's colour,
// density and squared setting from the beginning and not just after a change.
void PauseMenuSdkNew::FogChangedboolean() {
  if (fogtoggle) SceneFog::Switch(world(), fogtoggle->isOn(), FogLook{fogCollors, fogSDensity, isSquared});
}

void PauseMenuSdkNew::GrasshCange() { Apply(*this, kGrass); }
void PauseMenuSdkNew::TreeDistanceCange() { Apply(*this, kTrees); }
void PauseMenuSdkNew::GrassDetailDistanceCange() { Apply(*this, kGrassDistance); }
void PauseMenuSdkNew::TextureBaseMapDistanceCange() { Apply(*this, kBaseMapDistance); }

}  // namespace game
