#pragma once
// Meshes on the GPU. A Mesh keeps its identity (the handle) when its contents are
// replaced: new buffers are made, the renderables that show it pick them up at the next
// frame, and the old buffers are freed after that.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <filament/Box.h>
#include <math/vec4.h>

#include "render/mesh_data.h"

namespace filament {
class Engine;
class IndexBuffer;
class VertexBuffer;
}  // namespace filament

namespace korvan::render {

class MeshLibrary;

class Mesh {
 public:
  bool empty() const { return index_count_ == 0; }
  size_t vertex_count() const { return vertex_count_; }
  size_t index_count() const { return index_count_; }
  const filament::Box& bounds() const { return bounds_; }
  uint64_t version() const { return version_; }  // changes with every replacement
  filament::VertexBuffer* vertex_buffer() const { return vb_; }
  filament::IndexBuffer* index_buffer() const;

 private:
  friend class MeshLibrary;
  struct SharedIndices;
  filament::VertexBuffer* vb_ = nullptr;
  filament::IndexBuffer* own_ib_ = nullptr;
  std::shared_ptr<SharedIndices> shared_ib_;  // non-indexed meshes use the identity buffer
  size_t vertex_count_ = 0, index_count_ = 0;
  filament::Box bounds_{};
  uint64_t version_ = 0;
};

using MeshHandle = std::shared_ptr<Mesh>;

// The packed tangent frame of each normal, as uploaded for lit shading (derived from the normal alone).
std::vector<filament::math::short4> tangent_frames(const std::vector<float3>& normals);

class MeshLibrary {
 public:
  explicit MeshLibrary(filament::Engine& engine);
  ~MeshLibrary();  // frees every buffer; handles left elsewhere become empty meshes
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  // Null with a reason in `error` for malformed data. Empty data gives an empty mesh.
  MeshHandle create(const MeshData& data, std::string* error = nullptr);
  bool replace(const MeshHandle& mesh, const MeshData& data, std::string* error = nullptr);

  // Frees buffers replaced before the last frame's geometry update, and meshes that
  // nothing but the library refers to.
  void collect();
  size_t size() const { return meshes_.size(); }
  size_t identity_capacity() const;
  // Raised by every create and replace: nothing to re-check while it stays the same.
  uint64_t generation() const { return next_version_; }

 private:
  struct Retired {
    filament::VertexBuffer* vb;
    filament::IndexBuffer* ib;
    std::shared_ptr<Mesh::SharedIndices> shared;
  };
  bool upload(Mesh& m, const MeshData& data, std::string* error);
  void retire(Mesh& m);
  std::shared_ptr<Mesh::SharedIndices> identity(size_t count);

  filament::Engine& engine_;
  std::vector<MeshHandle> meshes_;
  std::vector<Retired> retired_;
  std::shared_ptr<Mesh::SharedIndices> identity_;
  uint64_t next_version_ = 1;
};

}  // namespace korvan::render
