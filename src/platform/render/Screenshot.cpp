/*
 * Names and writes PNG files for Renderer::Gui, logging failures instead of throwing them.
 */
#include "platform/render/Screenshot.h"

#include <charconv>

#include <stb/stb_image_write.h>

#include "platform/core/Debug.h"

namespace Screenshot {
std::string FileName(const std::string& prefix, double time) {
  char buf[64];
  // Without a precision this gives the shortest digits that read back the same, and fixed rules
  // out exponents. A number too long for the buffer falls back to std::to_string.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, time, std::chars_format::fixed);
  std::string t = ec == std::errc() ? std::string(buf, end) : std::to_string(time);
  return prefix + "_" + t + ".png";
}

bool WritePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Debug::LogError("Cannot write screenshot '" + path + "': no frame to write");
    return false;
  }
  // PNG rows start at the top, the frame's at the bottom.
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Debug::LogError("Cannot write screenshot '" + path + "'");
    return false;
  }
  return true;
}
}  // namespace Screenshot
