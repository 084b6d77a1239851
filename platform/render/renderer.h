#pragma once
// The renderer: Filament engine, swap chain, one 3D view with its camera and scene, the
// mesh and material libraries, and window captures. Everything Filament made is destroyed
// before the engine, in the destructor.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "render/frame_stats.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/scene.h"
#include "render/screenshot.h"

namespace filament {
class Engine;
class Fence;
class Renderer;
class SwapChain;
class View;
class Camera;
class ColorGrading;
}  // namespace filament

namespace korvan::render {

struct RenderConfig {
  uintptr_t native_window = 0;  // X11 window; 0 renders off-screen
  uint32_t width = 1280, height = 720;
  bool noop_backend = false;  // no GPU at all: for tests that need no pixels
  uint8_t msaa = 4;
  float4 clear_color{0, 0, 0, 1};  // linear
  uint32_t shadow_map_size = 2048;
  float ev100 = 0;  // 0: the scene calibration (exposure.h)
};

class Renderer {
 public:
  static std::unique_ptr<Renderer> create(const RenderConfig& config, std::string* error = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  MeshHandle create_mesh(const MeshData& data, std::string* error = nullptr) { return meshes_->create(data, error); }
  bool replace_mesh(const MeshHandle& mesh, const MeshData& data, std::string* error = nullptr) {
    return meshes_->replace(mesh, data, error);
  }
  MaterialHandle create_material(const MaterialDesc& desc) { return materials_->create(desc); }
  Scene& scene() { return *scene_; }
  MeshLibrary& meshes() { return *meshes_; }
  MaterialLibrary& materials() { return *materials_; }

  void set_msaa(uint8_t samples);
  uint8_t msaa() const { return msaa_; }
  void set_clear_color(float4 linear_rgba);
  void set_ev100(float ev100);
  void set_shadows_enabled(bool enabled);
  void resize(uint32_t width, uint32_t height);
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }

  // Draws one frame. False when it is not drawn: the frame before it is still on its way to the
  // screen (at most one is in flight, so the picture is never more than one frame behind), or
  // Filament skipped it. The scene is still prepared so that it is ready for the next one.
  bool render_frame();
  // Waits until the frame in flight is on the screen, or `most` has passed. With no frame in
  // flight (Filament skipped the last one) it waits `most`.
  void wait_for_frame(std::chrono::milliseconds most);

  // Writes the next rendered frame to a PNG file. Refused (false) while one is pending.
  bool request_screenshot(const std::string& path);
  // Hands the next rendered frame to `done`. Refused while a capture is pending.
  bool request_capture(std::function<void(const Image&)> done);
  bool capture_pending() const { return static_cast<bool>(pending_); }
  const std::string& last_screenshot_error() const { return screenshot_error_; }

  const FrameStats& stats() const { return stats_; }  // of the frames presented
  uint64_t frames_rendered() const { return rendered_; }
  uint64_t frames_skipped() const { return skipped_; }
  // Frames that have reached the screen (their commands, the swap included, are done), and when
  // the last one did: seconds on the steady clock since the renderer was made.
  uint64_t frames_presented() const { return presented_; }
  double last_presented_at() const { return presented_at_; }

  // Extra views drawn after the 3D view in the same frame (the HUD).
  void set_overlay(filament::View* view) { overlay_ = view; }

  filament::Engine& engine() { return *engine_; }
  filament::View& view() { return *view_; }
  filament::Camera& camera() { return *camera_; }
  filament::Renderer& filament_renderer() { return *renderer_; }
  filament::SwapChain* swap_chain() { return swap_chain_; }

 private:
  Renderer() = default;
  void apply_camera();
  // Whether the frame in flight (if any) is on the screen, waiting at most `timeout_ns` for it;
  // a frame seen to arrive is counted as presented.
  bool frame_in_flight_done(uint64_t timeout_ns);

  filament::Engine* engine_ = nullptr;
  filament::SwapChain* swap_chain_ = nullptr;
  filament::Renderer* renderer_ = nullptr;
  filament::View* view_ = nullptr;
  filament::Scene* fscene_ = nullptr;
  filament::Camera* camera_ = nullptr;
  filament::ColorGrading* grading_ = nullptr;
  utils::Entity camera_entity_;
  std::unique_ptr<MaterialLibrary> materials_;
  std::unique_ptr<MeshLibrary> meshes_;
  std::unique_ptr<Scene> scene_;
  filament::View* overlay_ = nullptr;
  filament::Fence* in_flight_ = nullptr;  // signals once the last frame's commands have run
  std::chrono::steady_clock::time_point created_ = std::chrono::steady_clock::now();

  uint32_t width_ = 0, height_ = 0;
  uint8_t msaa_ = 1;
  bool noop_ = false;
  std::function<void(const Image&)> pending_;
  std::string screenshot_error_;
  FrameStats stats_;
  uint64_t rendered_ = 0, skipped_ = 0, presented_ = 0;
  double presented_at_ = 0;
};

}  // namespace korvan::render
