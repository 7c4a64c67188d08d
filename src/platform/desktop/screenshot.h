#pragma once
// Writes what the default framebuffer shows as a PNG file.

#include <string>

namespace platform::desktop {

// Reads `width` x `height` pixels of the frame just drawn; false with `error` set when the file cannot be written.
bool WriteScreenshot(const std::string& file, int width, int height, std::string& error);

}  // namespace platform::desktop
