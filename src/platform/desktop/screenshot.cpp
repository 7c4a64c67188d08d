/*
 * Copies the back buffer of the default framebuffer into memory and encodes it as a PNG, so it has
 * to run after drawing and before the buffers are swapped.
 */
#include "platform/desktop/screenshot.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <stb_image_write.h>

#include "platform/desktop/gl.h"

namespace platform::desktop {

bool WriteScreenshot(const std::string& file, int width, int height, std::string& error) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Rows are packed without padding; the default alignment of 4 would pad a row of 5 pixels from
  // 15 to 16 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows start at the bottom, PNG rows at the top.
  stbi_flip_vertically_on_write(1);
  errno = 0;
  if (stbi_write_png(file.c_str(), width, height, 3, pixels.data(), width * 3)) return true;
  error = "cannot write " + file + (errno ? std::string(": ") + std::strerror(errno) : std::string());
  return false;
}

}  // namespace platform::desktop
