#include "world/asset_store.h"

#include <cstdlib>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace korvan::app {
namespace {

// The stores do not fail in normal operation; when one does, nothing of the scene can be trusted.
[[noreturn]] void fail(const std::string& what) {
  spdlog::critical("[world] внутренняя ошибка: {}", what);
  std::abort();
}

}  // namespace

render::MaterialHandle AssetStore::material(const render::MaterialDesc& desc) const {
  if (!renderer) return nullptr;
  render::MaterialHandle h = renderer->create_material(desc);
  if (!h) fail("не удалось создать материал");
  return h;
}

render::MeshHandle AssetStore::add_mesh(const render::MeshData& data, const char* name) const {
  std::string error;
  render::MeshHandle h = renderer->create_mesh(data, &error);
  if (!h) fail(fmt::format("не удалось создать сетку {}: {}", name, error));
  return h;
}

}  // namespace korvan::app
