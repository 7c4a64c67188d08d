#pragma once
// The options panel of maps: it also gives the fog its colour, density and
// mode, and on maps with terrain sets the grass and the drawing distances.

#include <string>
#include <vector>

#include "frontend/OptionsPanel.h"
#include "platform/ui/graphic.h"

namespace game {

class PauseMenuSdkNew : public OptionsPanel {
 public:
  float fogSDensity = 0.07f;
  std::string fogCollors = "#101348";
  bool isSquared = false;
  bool shadowTrue = false;  // shadows on while nothing is stored
  platform::Ref<platform::ui::Slider> grassSlider, treeSlider, grassDetailDistanceSlider, textureBaseMapDistanceSlider;
  platform::Ref<platform::ui::Text> grassTxt, treeTxt, grassDetailDistanceTxt, textureBaseMapDistanceTxt;
  bool uiSettingsTerrainActive = false;
  std::vector<platform::Ref<platform::GameObject>> hideSettingMap;  // hidden on maps without terrain settings

  static void Describe(platform::TypeInfo<PauseMenuSdkNew>& t);

  void FogChangedboolean() override;
  void GrasshCange();
  void TreeDistanceCange();
  void GrassDetailDistanceCange();
  void TextureBaseMapDistanceCange();

 protected:
  void StartFirst() override;
  bool shadowsByDefault() const override { return shadowTrue; }
};

}  // namespace game
