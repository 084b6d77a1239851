#include "render/screenshot.h"

#include <filesystem>
#include <system_error>

#include <stb/stb_image_write.h>

namespace korvan::render {

std::string write_png(const std::string& path, const Image& image) {
    if (image.width == 0 || image.height == 0 || image.rgba.size() != size_t(image.width) * image.height * 4)
        return "empty or malformed image";
    std::filesystem::path p(path);
    if (p.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
    }
    int ok = stbi_write_png(path.c_str(), int(image.width), int(image.height), 4, image.rgba.data(),
                            int(image.width) * 4);
    return ok ? std::string() : "could not write " + path;
}

}  // namespace korvan::render
