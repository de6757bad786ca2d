// PNG files of rendered frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Screenshot {
// PREFIX_<time>.png, the time written as short as reads back the same: 2 gives "2", 2.5 "2.5".
std::string FileName(const std::string& prefix, double time);
// RGBA pixels, rows bottom to top (as GL reads them). False, with a logged error, on failure.
bool WritePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
}  // namespace Screenshot
