#include "render/screenshot.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <stb/stb_image_write.h>

namespace korvan::render {

namespace {

void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// ".{name}.{pid}.{n}.png-part" beside the target, so that a reader never sees half a file and a file
// left by an earlier run is replaced only by a complete new one. Built by appending: GCC 12 warns
// falsely (-Wrestrict) about "." + std::string.
std::filesystem::path temporary_beside(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  std::string name = ".";
  name += target.filename().string();
  name += '.';
  name += std::to_string(::getpid());
  name += '.';
  name += std::to_string(counter++);
  name += ".png-part";
  return target.parent_path() / name;
}

}  // namespace

std::string write_png(const std::string& path, const Image& image) {
  if (image.width == 0 || image.height == 0 || image.rgba.size() != size_t(image.width) * image.height * 4)
    return "empty or malformed image";
  std::filesystem::path p(path);
  if (p.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
  }
  std::vector<unsigned char> png;
  if (!stbi_write_png_to_func(append_bytes, &png, int(image.width), int(image.height), 4, image.rgba.data(),
                              int(image.width) * 4))
    return "could not encode " + path;
  const std::filesystem::path part = temporary_beside(p);
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return "could not write " + path;
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  const bool closed = std::fclose(f) == 0;
  std::error_code ec;
  if (written && closed) std::filesystem::rename(part, p, ec);
  if (!written || !closed || ec) {
    std::filesystem::remove(part, ec);
    return "could not write " + path;
  }
  return {};
}

}  // namespace korvan::render
