#include "platform/desktop/overlay.h"

#include <filesystem>

#include <backends/imgui_impl_opengl3.h>

#include "platform/log.h"

namespace platform::desktop {

namespace {

// From the fonts-dejavu-core package.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
// Glyphs are rasterised large once and scaled down to each text's size.
constexpr float kFontPixels = 48;

ImU32 Pack(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

}  // namespace

Overlay::Overlay(Log& log) {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  std::string regular = std::string(kFontFolder) + "DejaVuSans.ttf";
  std::string bold = std::string(kFontFolder) + "DejaVuSans-Bold.ttf";
  if (std::filesystem::exists(regular)) regular_ = io.Fonts->AddFontFromFileTTF(regular.c_str(), kFontPixels);
  if (regular_ && std::filesystem::exists(bold)) bold_ = io.Fonts->AddFontFromFileTTF(bold.c_str(), kFontPixels);
  if (!regular_) {
    log.Error("cannot read the font " + regular + ": texts use a plain stand-in");
    regular_ = io.Fonts->AddFontDefault();
  }
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

Overlay::~Overlay() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
}

void Overlay::Begin(int width, int height, float deltaTime) {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DeltaTime = deltaTime > 0 ? deltaTime : 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  list_ = ImGui::GetBackgroundDrawList();
}

void Overlay::End() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  list_ = nullptr;
}

void Overlay::PushClip(ScreenRect clip) {
  list_->PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.x + clip.width, clip.y + clip.height), true);
}

void Overlay::Fill(ScreenRect r, Color color, ScreenRect clip) {
  PushClip(clip);
  list_->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), Pack(color));
  list_->PopClipRect();
}

void Overlay::Image(ScreenRect r, GLuint texture, Color tint, ScreenRect clip, vec2 uvMin, vec2 uvMax) {
  PushClip(clip);
  list_->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), ImVec2(r.x, r.y),
                  ImVec2(r.x + r.width, r.y + r.height), ImVec2(uvMin.x, uvMin.y), ImVec2(uvMax.x, uvMax.y), Pack(tint));
  list_->PopClipRect();
}

vec2 Overlay::Measure(std::string_view text, const TextLook& look, float wrapWidth) const {
  ImVec2 size = Font(look.bold)->CalcTextSizeA(look.size, FLT_MAX, look.wrap ? wrapWidth : 0.0f, text.data(),
                                               text.data() + text.size());
  return {size.x, size.y};
}

void Overlay::Text(ScreenRect r, std::string_view text, const TextLook& look, ScreenRect clip) {
  if (text.empty() || look.size <= 0) return;
  vec2 size = Measure(text, look, r.width);
  ImVec2 at(r.x + (r.width - size.x) * look.alignX, r.y + (r.height - size.y) * look.alignY);
  ImVec4 clipRect(clip.x, clip.y, clip.x + clip.width, clip.y + clip.height);
  list_->AddText(Font(look.bold), look.size, at, Pack(look.color), text.data(), text.data() + text.size(),
                 look.wrap ? r.width : 0.0f, &clipRect);
}

}  // namespace platform::desktop
