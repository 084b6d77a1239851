/*
 * Turns checked MeshData into Filament vertex and index buffers and manages how long those buffers
 * live. create() and replace() both go through upload(), which fills three vertex buffers
 * (positions, tangent frames, colours) and picks an index buffer: the mesh's own, or a shared one
 * counting 0, 1, 2 and so on. Buffers a mesh gives up are first parked in retired_ and destroyed
 * by a later collect(), because renderables may still point at them. The library keeps one handle
 * per mesh, so a use count of one marks a mesh as abandoned.
 */
#include "render/mesh.h"

#include <cstdlib>
#include <cstring>

#include <filament/Engine.h>
#include <filament/IndexBuffer.h>
#include <filament/VertexBuffer.h>
#include <geometry/SurfaceOrientation.h>
#include <math/half.h>
#include <math/vec4.h>

namespace korvan::render {

using filament::IndexBuffer;
using filament::VertexBuffer;
using Attr = filament::VertexAttribute;
using AType = filament::VertexBuffer::AttributeType;

// Destroys its buffer when the last mesh, retired entry or library reference lets go, so the
// engine must still be alive at that moment.
struct Mesh::SharedIndices {
  filament::Engine* engine = nullptr;
  IndexBuffer* ib = nullptr;
  size_t capacity = 0;
  ~SharedIndices() {
    if (engine && ib) engine->destroy(ib);
  }
};

filament::IndexBuffer* Mesh::index_buffer() const { return shared_ib_ ? shared_ib_->ib : own_ib_; }

namespace {

// Filament reads buffer memory later, on its own schedule: give it a heap copy it frees.
template <typename T>
filament::backend::BufferDescriptor copy_of(const T* src, size_t count) {
  size_t bytes = count * sizeof(T);
  // malloc(0) may return null, so an empty source still gets a one-byte block.
  void* p = std::malloc(bytes ? bytes : 1);
  if (bytes) std::memcpy(p, src, bytes);
  return filament::backend::BufferDescriptor(p, bytes, [](void* b, size_t, void*) { std::free(b); });
}

template <typename T>
filament::backend::BufferDescriptor take(std::vector<T>&& v) {
  // Moving the vector to the heap keeps its elements alive past this call without copying them;
  // the callback deletes the vector through the user pointer.
  auto* heap = new std::vector<T>(std::move(v));
  return filament::backend::BufferDescriptor(
      heap->data(), heap->size() * sizeof(T),
      [](void*, size_t, void* user) { delete static_cast<std::vector<T>*>(user); }, heap);
}

// Tangent frames of a batch of normals, each worked out from its normal alone.
std::vector<filament::math::short4> orient(const filament::math::float3* normals, size_t n) {
  std::vector<filament::math::short4> quats(n);
  if (n == 0) return quats;
  auto* orientation = filament::geometry::SurfaceOrientation::Builder().vertexCount(n).normals(normals).build();
  orientation->getQuats(quats.data(), n);
  delete orientation;
  return quats;
}

}  // namespace

std::vector<filament::math::short4> tangent_frames(const std::vector<float3>& normals) {
  // Meshes of flat faces (the terrain above all) repeat a handful of normals: each distinct one is
  // worked out once. Smooth meshes soon show more than a few and take the per-vertex path.
  constexpr size_t kFew = 32;
  std::vector<float3> distinct;
  std::vector<uint8_t> which(normals.size());
  size_t last = 0;
  for (size_t i = 0; i < normals.size(); ++i) {
    const float3 n = normals[i];
    // Neighbouring vertices often share a normal, so the last match is tried before the search.
    // Normals A A A B B B give distinct {A, B} and which 0 0 0 1 1 1.
    if (!distinct.empty() && distinct[last] == n) {
      which[i] = uint8_t(last);
      continue;
    }
    size_t k = 0;
    while (k < distinct.size() && !(distinct[k] == n)) ++k;
    if (k == distinct.size()) {
      // The 33rd distinct normal abandons the table and orients every vertex instead. Stored
      // indices therefore stop at 31 and fit in a byte.
      if (distinct.size() == kFew) return orient(normals.data(), normals.size());
      distinct.push_back(n);
    }
    which[i] = uint8_t(k);
    last = k;
  }
  const std::vector<filament::math::short4> frames = orient(distinct.data(), distinct.size());
  std::vector<filament::math::short4> quats(normals.size());
  for (size_t i = 0; i < normals.size(); ++i) quats[i] = frames[which[i]];
  return quats;
}

MeshLibrary::MeshLibrary(filament::Engine& engine) : engine_(engine) {}

MeshLibrary::~MeshLibrary() {
  // Retiring every mesh first empties the handles held elsewhere and lets collect() destroy their
  // buffers in the same call. Resetting identity_ last drops the final reference to the current
  // shared buffer while the engine reference is still usable.
  for (auto& m : meshes_) retire(*m);
  collect();
  retired_.clear();
  meshes_.clear();
  identity_.reset();
}

size_t MeshLibrary::identity_capacity() const { return identity_ ? identity_->capacity : 0; }

std::shared_ptr<Mesh::SharedIndices> MeshLibrary::identity(size_t count) {
  if (identity_ && identity_->capacity >= count) return identity_;
  // Capacity doubles from 3072, so 5000 vertices get 6144 entries. One buffer serves any smaller
  // mesh, as a prefix of it is the same sequence.
  size_t cap = 3 * 1024;
  while (cap < count) cap *= 2;
  auto s = std::make_shared<Mesh::SharedIndices>();
  s->engine = &engine_;
  s->capacity = cap;
  s->ib = IndexBuffer::Builder().indexCount(uint32_t(cap)).bufferType(IndexBuffer::IndexType::UINT).build(engine_);
  std::vector<uint32_t> idx(cap);
  for (size_t i = 0; i < cap; ++i) idx[i] = uint32_t(i);
  s->ib->setBuffer(engine_, take(std::move(idx)));
  // Meshes made earlier keep the smaller buffer until they are replaced or freed.
  identity_ = s;
  return s;
}

// Overwrites the buffer pointers without releasing them, so the mesh must be new or already
// retired.
bool MeshLibrary::upload(Mesh& m, const MeshData& d, std::string* error) {
  if (std::string why = d.check(); !why.empty()) {
    if (error) *error = why;
    return false;
  }
  m.vertex_count_ = d.vertex_count();
  m.index_count_ = d.triangle_count() * 3;
  m.version_ = next_version_++;
  // An empty mesh gets a new version but no buffers. Past this point at least one vertex exists,
  // since valid indices need one, which makes positions[0] readable.
  if (m.index_count_ == 0) {
    m.bounds_ = {};
    return true;
  }
  const size_t n = d.vertex_count();
  filament::math::float3 lo = d.positions[0], hi = d.positions[0];
  for (const auto& p : d.positions) {
    lo = min(lo, p);
    hi = max(hi, p);
  }
  m.bounds_ = filament::Box().set(lo, hi);

  // UVs stay on the CPU side: no material samples a texture, so the GPU never reads them.
  auto vb = VertexBuffer::Builder()
                .vertexCount(uint32_t(n))
                .bufferCount(3)
                .attribute(Attr::POSITION, 0, AType::FLOAT3)
                .attribute(Attr::TANGENTS, 1, AType::SHORT4)
                .normalized(Attr::TANGENTS)
                .attribute(Attr::COLOR, 2, AType::HALF4);
  m.vb_ = vb.build(engine_);

  m.vb_->setBufferAt(engine_, 0, copy_of(d.positions.data(), n));

  // Lit shading needs a tangent frame; without textures the normal alone defines it.
  m.vb_->setBufferAt(engine_, 1, take(tangent_frames(d.normals)));

  // The colour attribute is always filled, with white when the mesh has none, so every mesh has
  // the same vertex layout.
  std::vector<filament::math::half4> colors(n, filament::math::half4(1.0f));
  if (!d.colors.empty())
    for (size_t i = 0; i < n; ++i) colors[i] = filament::math::half4(d.colors[i]);
  m.vb_->setBufferAt(engine_, 2, take(std::move(colors)));

  if (d.indices.empty()) {
    m.shared_ib_ = identity(n);
  } else {
    m.own_ib_ = IndexBuffer::Builder()
                    .indexCount(uint32_t(d.indices.size()))
                    .bufferType(IndexBuffer::IndexType::UINT)
                    .build(engine_);
    m.own_ib_->setBuffer(engine_, copy_of(d.indices.data(), d.indices.size()));
  }
  return true;
}

// Leaves the mesh empty but keeps its bounds and version; during a replacement upload() sets both
// anew. A mesh without buffers adds no entry.
void MeshLibrary::retire(Mesh& m) {
  if (m.vb_ || m.own_ib_ || m.shared_ib_) retired_.push_back({m.vb_, m.own_ib_, std::move(m.shared_ib_)});
  m.vb_ = nullptr;
  m.own_ib_ = nullptr;
  m.shared_ib_.reset();
  m.index_count_ = 0;
  m.vertex_count_ = 0;
}

MeshHandle MeshLibrary::create(const MeshData& data, std::string* error) {
  MeshHandle h(new Mesh());
  if (!upload(*h, data, error)) return nullptr;
  meshes_.push_back(h);
  return h;
}

bool MeshLibrary::replace(const MeshHandle& mesh, const MeshData& data, std::string* error) {
  if (!mesh) {
    if (error) *error = "no mesh";
    return false;
  }
  // upload() checks again, but by then the old buffers are retired. Checking here leaves the mesh
  // untouched when the new data is bad.
  if (std::string why = data.check(); !why.empty()) {
    if (error) *error = why;
    return false;
  }
  retire(*mesh);
  return upload(*mesh, data, error);
}

// Frees what was retired earlier before sweeping abandoned meshes. Buffers of a mesh swept now go
// into the emptied list and are destroyed by the next call, not this one.
void MeshLibrary::collect() {
  for (auto& r : retired_) {
    if (r.vb) engine_.destroy(r.vb);
    if (r.ib) engine_.destroy(r.ib);
  }
  retired_.clear();
  for (size_t i = 0; i < meshes_.size();) {
    if (meshes_[i].use_count() == 1) {
      retire(*meshes_[i]);
      meshes_[i] = std::move(meshes_.back());
      meshes_.pop_back();
    } else {
      ++i;
    }
  }
}

}  // namespace korvan::render
