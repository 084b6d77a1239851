// Terrain scale: about 1 M triangles in 64 chunk meshes (non-indexed triangle lists with
// vertex colours, as the voxel terrain gives them) plus 700 small lit objects, sun with
// 3 cascades of 2048, linear fog, 1440×900. Each configuration is drawn with the chunks in
// both upload forms, the triangle list and indexed quads, and the two pictures are compared.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <filament/View.h>

#include "harness.h"
#include "render/color.h"
#include "render/primitives.h"

using namespace korvan::render;
using filament::math::float3;
using filament::math::float4;
using filament::math::mat4f;

namespace bench {

namespace {

constexpr int kChunks = 8;    // 8 × 8 chunks
constexpr int kColumns = 64;  // columns per chunk side, 1 m each
constexpr float kHalfWorld = kChunks * kColumns / 2.f;
constexpr size_t kVertexBytes = 12 + 8 + 8;  // position, tangent frame, half-float colour

int height_at(int x, int z) {
  double h = 6 + 4 * std::sin(x * 0.071) * std::cos(z * 0.053) + 2.5 * std::sin((x + 2 * z) * 0.19) +
             1.5 * std::cos(x * 0.41 - z * 0.37);
  return int(std::floor(h));
}

void quad(MeshData& m, float3 a, float3 b, float3 c, float3 d, float3 n, float4 col) {
  for (float3 p : {a, b, c, a, c, d}) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.colors.push_back(col);
  }
}

MeshData chunk(int cx, int cz) {
  MeshData m;
  const float4 grass = srgb(0.32f, 0.55f, 0.24f), soil = srgb(0.45f, 0.33f, 0.22f);
  for (int i = 0; i < kColumns; ++i) {
    for (int j = 0; j < kColumns; ++j) {
      int x = cx * kColumns + i, z = cz * kColumns + j;
      float fx = float(x) - kHalfWorld, fz = float(z) - kHalfWorld;
      int h = height_at(x, z);
      float y = float(h);
      quad(m, {fx, y, fz}, {fx, y, fz + 1}, {fx + 1, y, fz + 1}, {fx + 1, y, fz}, {0, 1, 0}, grass);
      // Side faces towards lower neighbours, one quad per exposed block.
      int he = height_at(x + 1, z), hs = height_at(x, z + 1), hw = height_at(x - 1, z), hn = height_at(x, z - 1);
      for (int k = he; k < h; ++k)
        quad(m, {fx + 1, float(k), fz}, {fx + 1, float(k) + 1, fz}, {fx + 1, float(k) + 1, fz + 1},
             {fx + 1, float(k), fz + 1}, {1, 0, 0}, soil);
      for (int k = hs; k < h; ++k)
        quad(m, {fx, float(k), fz + 1}, {fx + 1, float(k), fz + 1}, {fx + 1, float(k) + 1, fz + 1},
             {fx, float(k) + 1, fz + 1}, {0, 0, 1}, soil);
      for (int k = hw; k < h; ++k)
        quad(m, {fx, float(k), fz}, {fx, float(k), fz + 1}, {fx, float(k) + 1, fz + 1}, {fx, float(k) + 1, fz},
             {-1, 0, 0}, soil);
      for (int k = hn; k < h; ++k)
        quad(m, {fx, float(k), fz}, {fx, float(k) + 1, fz}, {fx + 1, float(k) + 1, fz}, {fx + 1, float(k), fz},
             {0, 0, -1}, soil);
    }
  }
  return m;
}

}  // namespace

void run_terrain() {
  std::printf("terrain scale, 1440x900, Xvfb + llvmpipe\n");
  for (uint8_t msaa : {uint8_t(1), uint8_t(4)}) {
    Target t = open_target(1440, 900, msaa);
    Renderer& r = *t.renderer;
    Scene& s = r.scene();

    CameraDesc cam;
    cam.transform = mat4f::lookAt(float3{0, 16, 0}, float3{30, 8, -40}, float3{0, 1, 0});
    s.set_camera(cam);
    LightDesc sun;
    sun.type = LightType::Sun;
    sun.intensity = 7200;
    sun.color = srgb_to_linear(float3{1.0f, 0.9f, 0.78f});
    sun.casts_shadows = true;
    sun.transform = mat4f::lookAt(float3{0}, float3{0.5214621f, -0.7420808f, -0.4211810f}, float3{0, 1, 0});
    s.set_light(1, sun);
    s.set_ambient({srgb_to_linear(float3{0.52f, 0.66f, 0.95f}), 300});
    FogDesc fog;
    fog.enabled = true;
    fog.color = srgb_to_linear(float3{0.16f, 0.33f, 0.44f});
    fog.sun_color = srgb_to_linear(float3{1.0f, 0.68f, 0.42f});
    fog.start = 62;
    fog.end = 215;
    s.set_fog(fog);

    auto terrain_mat = r.create_material({.roughness = 0.94f, .reflectance = 0.22f, .vertex_color = true});
    auto object_mat =
        r.create_material({.base_color = srgb(0.29f, 0.36f, 0.46f), .roughness = 0.34f, .metallic = 0.8f});
    auto glow_mat = r.create_material({.base_color = linear(2.2f, 1.2f, 0.45f), .unlit = true, .fog = false});

    // Both upload forms of the same terrain: the triangle list as the mesher makes it, and its quads
    // as four indexed vertices.
    struct Form {
      const char* name;
      std::vector<MeshHandle> chunks;
      size_t bytes = 0;  // vertex and index buffers on the renderer
    };
    Form forms[2] = {{"6-vertex list"}, {"indexed quads"}};
    auto t0 = std::chrono::steady_clock::now();
    size_t triangles = 0, largest = 0;
    for (int cx = 0; cx < kChunks; ++cx)
      for (int cz = 0; cz < kChunks; ++cz) {
        MeshData d = chunk(cx, cz);
        triangles += d.triangle_count();
        largest = std::max(largest, d.vertex_count());
        forms[0].bytes += d.vertex_count() * kVertexBytes;
        forms[0].chunks.push_back(r.create_mesh(d));
        MeshData q = index_quads(std::move(d));
        forms[1].bytes += q.vertex_count() * kVertexBytes + q.indices.size() * sizeof(uint32_t);
        forms[1].chunks.push_back(r.create_mesh(q));
      }
    forms[0].bytes += r.meshes().identity_capacity() * sizeof(uint32_t);  // the shared identity indices
    double build_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (msaa == 1) {
      std::printf("  terrain: %zu triangles in %zu meshes (meshing + both uploads %.0f ms)\n", triangles,
                  forms[0].chunks.size(), build_ms);
      for (const Form& f : forms) std::printf("  %-14s %6.1f MB on the renderer\n", f.name, double(f.bytes) / 1e6);
    }
    (void)largest;

    auto cube = r.create_mesh(cuboid(0.3f, 0.3f, 0.3f));
    auto ball = r.create_mesh(uv_sphere(0.25f, 24, 16));
    for (int i = 0; i < 700; ++i) {
      float a = float(i) * 0.37f, d = 4.f + float(i % 70) * 0.8f;
      float x = std::cos(a) * d + 10, z = -std::fabs(std::sin(a) * d) - 5;
      int gx = int(std::floor(x + kHalfWorld)), gz = int(std::floor(z + kHalfWorld));
      float y = float(height_at(gx, gz)) + 0.6f;
      s.set_renderable(1000 + i,
                       {i % 3 ? cube : ball, i % 10 ? object_mat : glow_mat, mat4f::translation(float3{x, y, z})});
    }

    auto frame = [&] { return r.render_frame(); };
    auto nothing = [] {};
    struct Mode {
      const char* name;
      bool casts, receives;
    };
    auto show = [&](const Form& form, Mode m) {
      for (size_t i = 0; i < form.chunks.size(); ++i) {
        RenderableDesc d{form.chunks[i], terrain_mat, mat4f{}};
        d.casts_shadow = m.casts;
        d.receives_shadow = m.receives;
        s.set_renderable(100 + i, d);
      }
    };
    // The forms take turns, twice each, so that a change in the machine's load shows as a spread
    // between the rounds rather than as a difference between the forms.
    for (Mode m : {Mode{"terrain casts and receives shadows", true, true}, Mode{"terrain receives only", false, true},
                   Mode{"terrain without shadows", false, false}})
      for (int round = 0; round < 2; ++round)
        for (int fi = 0; fi < 2; ++fi) {
          show(forms[fi], m);
          Timing tm = measure(frame, nothing, 4, 16);
          // KORVAN_BENCH_SHOT=dir keeps a picture of each configuration, to look at.
          if (const char* dir = std::getenv("KORVAN_BENCH_SHOT"); dir && round == 0) {
            std::string path = std::string(dir) + "/terrain_msaa" + std::to_string(msaa) + "_" +
                               std::to_string(int(m.casts)) + std::to_string(int(m.receives)) + "_" +
                               (fi ? "quads" : "list") + ".png";
            r.request_screenshot(path);
            while (r.capture_pending()) r.render_frame();
          }
          row("MSAA " + std::to_string(msaa) + ", " + forms[fi].name + ", " + m.name, tm);
        }
    // The same frame in both forms, without the temporal dithering that varies from frame to frame.
    Image shots[2];
    r.view().setDithering(filament::View::Dithering::NONE);
    for (int fi = 0; fi < 2; ++fi) {
      show(forms[fi], Mode{"", true, true});
      measure(frame, nothing, 3, 1);
      r.request_capture([&shots, fi](const Image& img) { shots[fi] = img; });
      while (r.capture_pending()) r.render_frame();
    }
    r.view().setDithering(filament::View::Dithering::TEMPORAL);
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < shots[0].rgba.size() && shots[0].rgba.size() == shots[1].rgba.size(); i += 4) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(shots[0].rgba[i + c]) - int(shots[1].rgba[i + c])));
      if (d) ++differing;
      worst = std::max(worst, d);
    }
    std::printf("  MSAA %d, the two forms compared: %zu of %zu pixels differ, by %d at most\n", int(msaa), differing,
                shots[0].rgba.size() / 4, worst);
    for (size_t i = 0; i < forms[0].chunks.size(); ++i) s.set_visible(100 + i, false);
    row("MSAA " + std::to_string(msaa) + ", objects and shadows, no terrain", measure(frame, nothing, 3, 12));
  }
}

}  // namespace bench
