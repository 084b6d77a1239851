#include "render/renderer.h"

#include <cmath>
#include <cstdlib>
#include <thread>

#include <backend/PixelBufferDescriptor.h>
#include <filament/Camera.h>
#include <filament/ColorGrading.h>
#include <filament/Engine.h>
#include <filament/Fence.h>
#include <filament/Renderer.h>
#include <filament/Scene.h>
#include <filament/SwapChain.h>
#include <filament/View.h>
#include <filament/Viewport.h>
#include <utils/EntityManager.h>

#include "render/exposure.h"

namespace korvan::render {

std::unique_ptr<Renderer> Renderer::create(const RenderConfig& cfg, std::string* error) {
  auto fail = [&](const char* why) -> std::unique_ptr<Renderer> {
    if (error) *error = why;
    return nullptr;
  };
  if (cfg.width == 0 || cfg.height == 0) return fail("render size must be positive");
  // llvmpipe advertises framebuffer fetch and Filament's single-sample path then draws
  // tiled garbage; hiding the extension must happen before the GL context exists.
  setenv("MESA_EXTENSION_OVERRIDE", "-GL_EXT_shader_framebuffer_fetch", 0);

  std::unique_ptr<Renderer> r(new Renderer());
  r->noop_ = cfg.noop_backend;
  r->engine_ =
      filament::Engine::create(cfg.noop_backend ? filament::Engine::Backend::NOOP : filament::Engine::Backend::OPENGL);
  if (!r->engine_) return fail("Filament could not start its OpenGL backend");
  filament::Engine& e = *r->engine_;
  r->swap_chain_ = cfg.native_window ? e.createSwapChain(reinterpret_cast<void*>(cfg.native_window))
                                     : e.createSwapChain(cfg.width, cfg.height, 0);
  if (!r->swap_chain_) return fail("no swap chain for the window");
  r->renderer_ = e.createRenderer();
  r->fscene_ = e.createScene();
  r->view_ = e.createView();
  r->camera_entity_ = utils::EntityManager::get().create();
  r->camera_ = e.createCamera(r->camera_entity_);
  r->view_->setScene(r->fscene_);
  r->view_->setCamera(r->camera_);
  r->view_->setShadowType(filament::View::ShadowType::PCF);
  r->view_->setAntiAliasing(filament::View::AntiAliasing::NONE);
  r->grading_ =
      filament::ColorGrading::Builder().toneMapping(filament::ColorGrading::ToneMapping::ACES_LEGACY).build(e);
  r->view_->setColorGrading(r->grading_);
  r->materials_ = std::make_unique<MaterialLibrary>(e);
  if (!r->materials_->ok()) return fail("a compiled material template did not load");
  r->meshes_ = std::make_unique<MeshLibrary>(e);
  r->scene_ = std::make_unique<Scene>(e, *r->fscene_, *r->materials_);
  r->scene_->set_shadow_map_size(cfg.shadow_map_size);
  r->resize(cfg.width, cfg.height);
  r->set_msaa(cfg.msaa);
  r->set_clear_color(cfg.clear_color);
  r->set_ev100(cfg.ev100 > 0 ? cfg.ev100 : kSceneEv100);
  return r;
}

Renderer::~Renderer() {
  if (!engine_) return;
  filament::Engine& e = *engine_;
  if (in_flight_) e.destroy(in_flight_);
  // Libraries and scene entries first (they refer to the templates), then the view objects.
  scene_.reset();
  meshes_.reset();
  materials_.reset();
  if (grading_) e.destroy(grading_);
  if (view_) e.destroy(view_);
  if (fscene_) e.destroy(fscene_);
  if (camera_) e.destroyCameraComponent(camera_entity_);
  utils::EntityManager::get().destroy(camera_entity_);
  if (renderer_) e.destroy(renderer_);
  if (swap_chain_) e.destroy(swap_chain_);
  filament::Engine::destroy(&engine_);
}

void Renderer::set_msaa(uint8_t samples) {
  msaa_ = samples < 1 ? 1 : samples;
  view_->setSampleCount(msaa_);
}

void Renderer::set_clear_color(float4 c) {
  filament::Renderer::ClearOptions o;
  o.clearColor = c;
  o.clear = true;
  o.discard = true;
  renderer_->setClearOptions(o);
}

void Renderer::set_ev100(float ev100) {
  // Camera::setExposure(float) on this Filament version inverts its argument (it sets
  // ISO = 100 / exposure), so the camera settings are given instead: f/1 at ISO 100
  // with a shutter of 2^-EV100 s is exactly EV100.
  camera_->setExposure(1.0f, std::exp2(-ev100), 100.0f);
}

void Renderer::set_shadows_enabled(bool enabled) { view_->setShadowingEnabled(enabled); }

void Renderer::resize(uint32_t w, uint32_t h) {
  if (w == 0 || h == 0) return;  // minimised: keep the last size
  width_ = w;
  height_ = h;
  view_->setViewport({0, 0, w, h});
}

void Renderer::apply_camera() {
  const CameraDesc& c = scene_->camera();
  const double aspect = double(width_) / double(height_);
  const double fov_deg = double(c.fov_y) * 180.0 / 3.14159265358979323846;
  camera_->setProjection(fov_deg, aspect, c.near, c.far, filament::Camera::Fov::VERTICAL);
  camera_->setModelMatrix(c.transform);
}

bool Renderer::frame_in_flight_done(uint64_t timeout_ns) {
  if (!in_flight_) return true;
  using Status = filament::Fence::FenceStatus;
  // Anything but a time-out counts as done: a fence in error must not stop the drawing for good.
  if (in_flight_->wait(filament::Fence::Mode::DONT_FLUSH, timeout_ns) == Status::TIMEOUT_EXPIRED) return false;
  engine_->destroy(in_flight_);
  in_flight_ = nullptr;
  ++presented_;
  presented_at_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - created_).count();
  stats_.tick();
  return true;
}

void Renderer::wait_for_frame(std::chrono::milliseconds most) {
  if (!in_flight_) {
    std::this_thread::sleep_for(most);
    return;
  }
  frame_in_flight_done(uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(most).count()));
}

bool Renderer::render_frame() {
  apply_camera();
  scene_->prepare(meshes_->generation());
  meshes_->collect();
  materials_->release_unused();
  // A capture is drawn by the next frame, not by whichever frame the GPU next has room for: waiting for
  // the frames in flight keeps Filament from skipping this one, so the capture arrives in the frame after
  // it was asked for however far the software renderer has fallen behind.
  if (pending_) engine_->flushAndWait();
  // Filament would queue a few frames ahead of a slow GPU, and the screen would then show the game as it
  // was that many frames ago. A new frame begins only once the one before it is on the screen; the caller
  // keeps the game running meanwhile, and the next frame shows its latest state.
  if (!frame_in_flight_done(0)) return false;
  if (!renderer_->beginFrame(swap_chain_)) {
    ++skipped_;
    return false;
  }
  renderer_->render(view_);
  if (overlay_) renderer_->render(overlay_);
  bool capturing = static_cast<bool>(pending_);
  Image* image = nullptr;
  if (capturing) {
    image = new Image();
    image->width = width_;
    image->height = height_;
    image->rgba.resize(size_t(width_) * height_ * 4);
    if (noop_) {
      // No GPU: hand back a black frame so callers still see their request served.
    } else {
      renderer_->readPixels(0, 0, width_, height_,
                            filament::backend::PixelBufferDescriptor(
                                image->rgba.data(), image->rgba.size(), filament::backend::PixelDataFormat::RGBA,
                                filament::backend::PixelDataType::UBYTE, nullptr, nullptr));
    }
  }
  renderer_->endFrame();
  ++rendered_;
  // Queued behind the frame's swap, so it signals once the picture has been handed to the window. The
  // flush sends it to the driver thread now: polled without flushing, it would otherwise wait there.
  in_flight_ = engine_->createFence();
  in_flight_->wait(filament::Fence::Mode::FLUSH, 0);
  if (capturing) {
    engine_->flushAndWait();
    frame_in_flight_done(0);
    // Rows come back top-down on this backend already; alpha is forced opaque.
    for (size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 255;
    auto done = std::move(pending_);
    pending_ = nullptr;
    done(*image);
    delete image;
  }
  return true;
}

bool Renderer::request_capture(std::function<void(const Image&)> done) {
  if (pending_ || !done) return false;
  pending_ = std::move(done);
  return true;
}

bool Renderer::request_screenshot(const std::string& path) {
  if (path.empty()) return false;
  return request_capture([this, path](const Image& img) { screenshot_error_ = write_png(path, img); });
}

}  // namespace korvan::render
