/*
 * Wraps one ImGui context used purely as a 2D painter. The constructor loads the fonts and starts
 * the OpenGL backend; each frame, Begin opens an ImGui frame and fetches its background draw list,
 * the drawing calls append to that list, and End renders it. Since list_ is null outside Begin and
 * End, shapes and texts may only be drawn between them, while Width needs just the fonts.
 */
#include "platform/desktop/overlay.h"

#include <filesystem>

#include <backends/imgui_impl_opengl3.h>

#include "platform/log.h"

namespace platform::desktop {

namespace {

// From the fonts-dejavu-core package.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

ImU32 Pack(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

}  // namespace

Overlay::Overlay(Log& log) {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files to the working directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  std::string regular = std::string(kFontFolder) + "DejaVuSans.ttf";
  std::string bold = std::string(kFontFolder) + "DejaVuSans-Bold.ttf";
  bool found = std::filesystem::exists(regular) && std::filesystem::exists(bold);
  if (!found) log.Error("cannot read the fonts " + regular + " and " + bold + ": texts use a plain stand-in");
  for (size_t i = 0; i < kFontPixels.size(); ++i) {
    if (found) {
      regular_[i] = io.Fonts->AddFontFromFileTTF(regular.c_str(), kFontPixels[i]);
      bold_[i] = io.Fonts->AddFontFromFileTTF(bold.c_str(), kFontPixels[i]);
    } else {
      // Every slot shares the one default font, so Font returns a usable pointer for each size and
      // weight.
      regular_[i] = bold_[i] = i == 0 ? io.Fonts->AddFontDefault() : regular_[0];
    }
  }
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

Overlay::~Overlay() {
  // The backend keeps its state in the context, so it has to shut down before the context goes.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
}

// A size of 20 picks the 32 pixel font; a size of 100 stops at 64, the last one, and is scaled up.
ImFont* Overlay::Font(float size, bool bold) const {
  size_t i = 0;
  while (i + 1 < kFontPixels.size() && kFontPixels[i] < size) ++i;
  return bold ? bold_[i] : regular_[i];
}

void Overlay::Begin(int width, int height, float deltaTime) {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  // ImGui asserts on a time step that is not positive, so a zero or negative one becomes a
  // sixtieth of a second.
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

// The final argument intersects this clip with the one already in force. Each push needs a
// matching PopClipRect, or later shapes stay clipped.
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
  // The OpenGL backend reads the texture name back out of the ID, so the number is passed in the
  // pointer's place.
  list_->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), ImVec2(r.x, r.y),
                  ImVec2(r.x + r.width, r.y + r.height), ImVec2(uvMin.x, uvMin.y), ImVec2(uvMax.x, uvMax.y), Pack(tint));
  list_->PopClipRect();
}

// Picks the font just as Text does, so a measured width matches what is drawn. No wrapping is
// applied.
float Overlay::Width(std::string_view text, float size, bool bold) const {
  return Font(size, bold)->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
}

void Overlay::Text(vec2 at, std::string_view text, const TextLook& look, ScreenRect clip) {
  if (text.empty() || look.size <= 0) return;
  ImVec4 clipRect(clip.x, clip.y, clip.x + clip.width, clip.y + clip.height);
  list_->AddText(Font(look.size, look.bold), look.size, ImVec2(at.x, at.y), Pack(look.color), text.data(),
                 text.data() + text.size(), 0, &clipRect);
}

}  // namespace platform::desktop
