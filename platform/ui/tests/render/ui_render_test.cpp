// Renders a UI panel over a 3D scene in a real window (under Xvfb) and checks the pixels: the
// translucent background blends with the scene, the border is on one side only, the corners are
// rounded, and the text line holds glyph pixels. The frame is also written as a PNG to look at.
#include <backend/PixelBufferDescriptor.h>
#include <filament/Camera.h>
#include <filament/Engine.h>
#include <filament/IndexBuffer.h>
#include <filament/Material.h>
#include <filament/RenderableManager.h>
#include <filament/Renderer.h>
#include <filament/Scene.h>
#include <filament/SwapChain.h>
#include <filament/VertexBuffer.h>
#include <filament/View.h>
#include <filament/Viewport.h>
#include <gtest/gtest.h>
#include <utils/EntityManager.h>

#include <SDL2/SDL.h>
#include <stb/stb_image_write.h>
#include "native_window.h"
#include "ui/embedded_font.h"
#include "ui/font_setup.h"
#include "ui/overlay.h"
#include "window/testing/xvfb.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

using namespace korvan::ui;
using filament::Camera;
using filament::Engine;
using filament::IndexBuffer;
using filament::Material;
using filament::RenderableManager;
using filament::Renderer;
using filament::Scene;
using filament::SwapChain;
using filament::VertexAttribute;
using filament::VertexBuffer;
using filament::View;
namespace backend = filament::backend;

namespace {

// The run's own X server: Xvfb picks a free display itself, so runs side by side (the sanitized and the
// plain build at once) never race for one, as xvfb-run's own pick can.
class PrivateXvfb : public ::testing::Environment {
 public:
  void SetUp() override {
    server_ = std::make_unique<korvan::testing::Xvfb>(1440, 900);
    ASSERT_TRUE(server_->ok()) << server_->error();
  }
  void TearDown() override { server_.reset(); }

 private:
  std::unique_ptr<korvan::testing::Xvfb> server_;
};
[[maybe_unused]] ::testing::Environment* const kXvfb = ::testing::AddGlobalTestEnvironment(new PrivateXvfb);

constexpr int W = 960, H = 600;

struct Vertex {
  float x, y, z;
  uint8_t r, g, b, a;
};

// A floor and a box in perspective, in strong flat colours.
struct Backdrop {
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
  void quad(Vertex a, Vertex b, Vertex c, Vertex d) {
    const auto base = uint16_t(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(uint16_t(base + k));
  }
  Backdrop() {
    auto v = [](float x, float y, float z, uint8_t r, uint8_t g, uint8_t b) { return Vertex{x, y, z, r, g, b, 255}; };
    quad(v(-20, 0, -20, 40, 120, 60), v(20, 0, -20, 40, 120, 60), v(20, 0, 20, 60, 160, 80),
         v(-20, 0, 20, 60, 160, 80));
    const uint8_t faces[3][3] = {{220, 80, 40}, {240, 200, 60}, {60, 90, 230}};
    const float s = 2.0f;
    quad(v(-s, 0, s, faces[0][0], faces[0][1], faces[0][2]), v(s, 0, s, faces[0][0], faces[0][1], faces[0][2]),
         v(s, 2 * s, s, faces[0][0], faces[0][1], faces[0][2]), v(-s, 2 * s, s, faces[0][0], faces[0][1], faces[0][2]));
    quad(v(-s, 2 * s, -s, faces[1][0], faces[1][1], faces[1][2]),
         v(s, 2 * s, -s, faces[1][0], faces[1][1], faces[1][2]), v(s, 2 * s, s, faces[1][0], faces[1][1], faces[1][2]),
         v(-s, 2 * s, s, faces[1][0], faces[1][1], faces[1][2]));
    quad(v(s, 0, -s, faces[2][0], faces[2][1], faces[2][2]), v(s, 0, s, faces[2][0], faces[2][1], faces[2][2]),
         v(s, 2 * s, s, faces[2][0], faces[2][1], faces[2][2]), v(s, 2 * s, -s, faces[2][0], faces[2][1], faces[2][2]));
  }
};

struct Rgb {
  int r, g, b;
};

class Frame {
 public:
  explicit Frame(std::vector<uint8_t> px) : px_(std::move(px)) {}
  Rgb at(int x, int y) const {
    const uint8_t* p = &px_[(size_t(y) * W + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  const std::vector<uint8_t>& bytes() const { return px_; }

 private:
  std::vector<uint8_t> px_;
};

int byte(float v) { return int(v * 255.0f + 0.5f); }

::testing::AssertionResult near(Rgb got, Rgb want, int tol) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

TEST(UiRender, PanelOverSceneWithCyrillicLine) {
  setenv("MESA_EXTENSION_OVERRIDE", "-GL_EXT_shader_framebuffer_fetch", 0);
  korvan::test::NativeWindow window = korvan::test::open_native_window("korvan ui render test", W, H);
  ASSERT_NE(window.window, nullptr) << SDL_GetError();

  Engine* engine = Engine::create(Engine::Backend::OPENGL);
  ASSERT_NE(engine, nullptr);
  SwapChain* swap = engine->createSwapChain(reinterpret_cast<void*>(window.handle));
  Renderer* renderer = engine->createRenderer();
  renderer->setClearOptions({.clearColor = {0.02f, 0.04f, 0.09f, 1.0f}, .clear = true});

  // The 3D view.
  Scene* scene = engine->createScene();
  View* view = engine->createView();
  utils::Entity cam_entity = utils::EntityManager::get().create();
  Camera* camera = engine->createCamera(cam_entity);
  camera->setProjection(55.0, double(W) / H, 0.1, 200.0);
  camera->lookAt({7, 6, 9}, {0, 1.5, 0}, {0, 1, 0});
  view->setScene(scene);
  view->setCamera(camera);
  view->setViewport({0, 0, W, H});
  view->setPostProcessingEnabled(false);

  std::ifstream mat_file(KORVAN_BACKDROP_MAT, std::ios::binary);
  const std::vector<char> mat_bytes((std::istreambuf_iterator<char>(mat_file)), {});
  ASSERT_FALSE(mat_bytes.empty());
  Material* material = Material::Builder().package(mat_bytes.data(), mat_bytes.size()).build(*engine);
  static const Backdrop backdrop;
  VertexBuffer* vb =
      VertexBuffer::Builder()
          .vertexCount(uint32_t(backdrop.vertices.size()))
          .bufferCount(1)
          .attribute(VertexAttribute::POSITION, 0, VertexBuffer::AttributeType::FLOAT3, 0, sizeof(Vertex))
          .attribute(VertexAttribute::COLOR, 0, VertexBuffer::AttributeType::UBYTE4, 12, sizeof(Vertex))
          .normalized(VertexAttribute::COLOR)
          .build(*engine);
  vb->setBufferAt(*engine, 0, {backdrop.vertices.data(), backdrop.vertices.size() * sizeof(Vertex)});
  IndexBuffer* ib = IndexBuffer::Builder()
                        .indexCount(uint32_t(backdrop.indices.size()))
                        .bufferType(IndexBuffer::IndexType::USHORT)
                        .build(*engine);
  ib->setBuffer(*engine, {backdrop.indices.data(), backdrop.indices.size() * sizeof(uint16_t)});
  utils::Entity mesh = utils::EntityManager::get().create();
  RenderableManager::Builder(1)
      .boundingBox({{-20, 0, -20}, {20, 4, 20}})
      .material(0, material->getDefaultInstance())
      .geometry(0, RenderableManager::PrimitiveType::TRIANGLES, vb, ib, 0, backdrop.indices.size())
      .culling(false)
      .build(*engine, mesh);
  scene->addEntity(mesh);

  // The UI: a panel with a translucent background, a border on its left side only, rounded
  // corners, and one line of text.
  FontStore fonts;
  const UiFont font = load_ui_font(fonts, embedded_font(), console_log());
  ASSERT_TRUE(fonts.is_truetype(font.handle));
  UiTree tree(fonts);
  Style panel_style;
  panel_style.position = Position::Absolute;
  panel_style.inset.left = px(120);
  panel_style.inset.top = px(300);
  panel_style.width = px(700);
  panel_style.padding = Edges::lrtb(24, 24, 18, 18);
  panel_style.border.left = px(4);
  panel_style.direction = Direction::Column;
  const Color panel_bg = rgba(0.016f, 0.032f, 0.064f, 0.6f);
  const Color accent = rgba(0.47f, 0.90f, 0.96f);
  Look panel_look{panel_bg};
  panel_look.border_left = accent;
  panel_look.radius = Corners::all(14);
  NodeId panel = tree.spawn({}, panel_style, panel_look);
  const char* line = "Энергосеть: 12 / 24 кВт — Тувелин «№»";
  NodeId text = tree.spawn_text(panel, {{{line, font.handle, 27.0f, rgba(0.93f, 0.965f, 1.0f)}}});

  // A crosshair-like ring: a border and a radius of half the side, no fill.
  Style ring_style;
  ring_style.position = Position::Absolute;
  ring_style.inset.left = pct(50);
  ring_style.inset.top = pct(25);
  ring_style.width = px(48);
  ring_style.height = px(48);
  ring_style.margin = {px(-24), px(0), px(-24), px(0)};
  ring_style.border = Edges::all(px(3));
  Look ring_look;
  ring_look.set_border_color(rgba(0.85f, 0.95f, 1.0f, 0.9f));
  ring_look.radius = Corners::all(24);
  NodeId ring = tree.spawn({}, ring_style, ring_look);

  View* ui_view = engine->createView();
  ui_view->setViewport({0, 0, W, H});
  std::vector<uint8_t> without_ui, with_ui;
  {
    UiOverlay overlay(*engine, *ui_view, fonts);
    // Shaders compile during the first frames; keep going until two frames have been drawn: the
    // first of them without the panel, the second with it.
    auto draw = [&](bool ui, std::vector<uint8_t>& out) {
      for (NodeId n : {panel, ring})
        tree.edit_style(n, [&](Style& s) { s.display = ui ? Display::Flex : Display::None; });
      for (int attempt = 0; attempt < 200; ++attempt) {
        SDL_PumpEvents();
        if (!renderer->beginFrame(swap)) {
          engine->flushAndWait();
          continue;
        }
        overlay.frame(tree, W, H, 1.0f / 60.0f);
        renderer->render(view);
        renderer->render(ui_view);
        out.assign(size_t(W) * H * 4, 0);
        renderer->readPixels(0, 0, W, H,
                             backend::PixelBufferDescriptor(out.data(), out.size(), backend::PixelDataFormat::RGBA,
                                                            backend::PixelDataType::UBYTE));
        renderer->endFrame();
        engine->flushAndWait();
        return true;
      }
      return false;
    };
    ASSERT_TRUE(draw(false, without_ui));
    ASSERT_TRUE(draw(false, without_ui));  // after the first frame's shader compiles
    ASSERT_TRUE(draw(true, with_ui));      // the first frame that shows the panel
  }
  for (size_t i = 3; i < with_ui.size(); i += 4) with_ui[i] = 255;
  const std::string png = std::string(KORVAN_TEST_OUT) + "/ui-render.png";
  ASSERT_TRUE(stbi_write_png(png.c_str(), W, H, 4, with_ui.data(), W * 4));

  const Frame before(without_ui), after(with_ui);
  const Rect pr = tree.rect(panel), tr = tree.rect(text);
  // The background: straight-alpha blend of the panel colour over the scene, at a point inside
  // the padding (no glyphs there).
  for (auto [x, y] :
       {std::pair{int(pr.x + 10), int(pr.y + 8)}, std::pair{int(pr.x + pr.w - 12), int(pr.y + pr.h / 2)}}) {
    const Rgb s = before.at(x, y);
    const float a = panel_bg.a;
    const Rgb want{int(byte(panel_bg.r) * a + s.r * (1 - a) + 0.5f), int(byte(panel_bg.g) * a + s.g * (1 - a) + 0.5f),
                   int(byte(panel_bg.b) * a + s.b * (1 - a) + 0.5f)};
    EXPECT_TRUE(near(after.at(x, y), want, 4)) << "background at " << x << ", " << y;
  }
  // The left border is the accent colour; there is none at the top or right edge.
  const int mid_y = int(pr.y + pr.h / 2);
  EXPECT_TRUE(near(after.at(int(pr.x + 2), mid_y), {byte(accent.r), byte(accent.g), byte(accent.b)}, 4));
  EXPECT_FALSE(
      near(after.at(int(pr.x + pr.w / 2), int(pr.y + 1)), {byte(accent.r), byte(accent.g), byte(accent.b)}, 40));
  EXPECT_FALSE(near(after.at(int(pr.x + pr.w - 2), mid_y), {byte(accent.r), byte(accent.g), byte(accent.b)}, 40));
  // Rounded corners leave the scene untouched at the very corner.
  for (auto [x, y] : {std::pair{int(pr.x + 1), int(pr.y + 1)}, std::pair{int(pr.x + pr.w - 2), int(pr.y + pr.h - 2)}})
    EXPECT_TRUE(near(after.at(x, y), before.at(x, y), 2)) << "corner at " << x << ", " << y;
  // The ring is drawn on its edge and leaves its centre to the scene.
  const Rect rr = tree.rect(ring);
  EXPECT_TRUE(near(after.at(int(rr.x + rr.w / 2), int(rr.y + rr.h / 2)),
                   before.at(int(rr.x + rr.w / 2), int(rr.y + rr.h / 2)), 2));
  EXPECT_FALSE(near(after.at(int(rr.x + 1), int(rr.y + rr.h / 2)), before.at(int(rr.x + 1), int(rr.y + rr.h / 2)), 30));
  EXPECT_TRUE(near(after.at(int(rr.x + 2), int(rr.y + 2)), before.at(int(rr.x + 2), int(rr.y + 2)), 2));  // round
  // The text region holds glyph pixels: bright pixels, which the dim panel alone cannot give.
  int bright = 0, area = 0;
  for (int y = int(tr.y); y < int(tr.y + tr.h); ++y)
    for (int x = int(tr.x); x < int(tr.x + tr.w); ++x, ++area) {
      const Rgb p = after.at(x, y);
      bright += (p.r > 180 && p.g > 180 && p.b > 180) ? 1 : 0;
    }
  EXPECT_GT(tr.w, 400.0f);
  EXPECT_GT(bright, area / 40) << bright << " bright pixels of " << area;
  // ... and below the text, inside the padding, there are none.
  int stray = 0;
  for (int x = int(tr.x); x < int(tr.x + tr.w); ++x) {
    const Rgb p = after.at(x, int(tr.y + tr.h + 8));
    stray += (p.r > 180 && p.g > 180 && p.b > 180) ? 1 : 0;
  }
  EXPECT_EQ(stray, 0);

  engine->destroy(mesh);
  utils::EntityManager::get().destroy(mesh);
  engine->destroy(vb);
  engine->destroy(ib);
  engine->destroy(material);
  engine->destroy(ui_view);
  engine->destroy(view);
  engine->destroy(scene);
  engine->destroyCameraComponent(cam_entity);
  utils::EntityManager::get().destroy(cam_entity);
  engine->destroy(renderer);
  engine->destroy(swap);
  Engine::destroy(&engine);
  korvan::test::close_native_window(window);
}

// An overlay made and dropped before any frame is drawn: the font atlas upload it queued reads the
// atlas pixels on the driver thread, so they must still be there when the engine runs it.
TEST(UiRender, AnOverlayDroppedBeforeItsFirstFrameLeavesItsAtlasUploadSound) {
  Engine* engine = Engine::create(Engine::Backend::OPENGL);  // no window: the upload needs none
  ASSERT_NE(engine, nullptr);
  View* ui_view = engine->createView();
  FontStore fonts;
  const UiFont font = load_ui_font(fonts, embedded_font(), console_log());
  ASSERT_TRUE(fonts.is_truetype(font.handle));
  { UiOverlay overlay(*engine, *ui_view, fonts); }
  engine->flushAndWait();  // runs the queued upload; AddressSanitizer reports it if the pixels have gone
  engine->destroy(ui_view);
  Engine::destroy(&engine);
}

}  // namespace
