/*
 * Writes a small image as PNG into directories that do not exist yet, decodes it with stb_image
 * and compares the bytes; images whose size and data disagree must be refused.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <stb/stb_image.h>

#include "render/screenshot.h"

using korvan::render::Image;
using korvan::render::write_png;

TEST(Screenshot, WritesPngCreatingMissingDirectories) {
  // The process id keeps parallel runs apart; leftovers under the same name are cleared first.
  auto dir = std::filesystem::temp_directory_path() / ("korvan_shot_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  Image img;
  img.width = 3;
  img.height = 2;
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255};
  std::string path = (dir / "a" / "b" / "shot.png").string();
  EXPECT_EQ(write_png(path, img), "");
  int w = 0, h = 0, n = 0;
  unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 24), img.rgba);  // first row first
  stbi_image_free(back);
  std::filesystem::remove_all(dir);
}

TEST(Screenshot, MalformedImageIsRefused) {
  Image img;
  img.width = 4;
  img.height = 4;
  // 4 × 4 pixels in RGBA need 64 bytes, not 10.
  img.rgba.resize(10);
  EXPECT_NE(write_png("/tmp/never.png", img), "");
  EXPECT_NE(write_png("/tmp/never.png", Image{}), "");
}
