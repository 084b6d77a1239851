#pragma once
// Captured frames and PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace korvan::render {

struct Image {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
  const uint8_t* at(uint32_t x, uint32_t y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// Creates missing parent directories. Empty on success, else the reason.
std::string write_png(const std::string& path, const Image& image);

}  // namespace korvan::render
