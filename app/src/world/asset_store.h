// The renderer's mesh and material stores as setup_world adds to them. Without a renderer (the headless
// shell of the tests) nothing is built and every handle stays empty, so the scene is still spawned.
#pragma once

#include <string>
#include <utility>

#include "render/material.h"
#include "render/mesh.h"
#include "render/renderer.h"

namespace korvan::app {

struct AssetStore {
  render::Renderer* renderer = nullptr;

  // `build()` gives the mesh's data; it runs only when there is a renderer to take it.
  template <class Build>
  render::MeshHandle mesh(Build&& build, const char* name) const {
    return renderer ? add_mesh(std::forward<Build>(build)(), name) : nullptr;
  }
  render::MaterialHandle material(const render::MaterialDesc& desc) const;

 private:
  render::MeshHandle add_mesh(const render::MeshData& data, const char* name) const;
};

}  // namespace korvan::app
