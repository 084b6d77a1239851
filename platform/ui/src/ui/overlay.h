#pragma once
// The UI drawn over the 3D view through filagui: one ImGui context (the painter's), handed to
// filagui's helper, which renders the draw lists into its own view.
#include <memory>
#include <vector>

#include "ui/painter.h"

namespace filament {
class Engine;
class View;
}  // namespace filament
namespace filagui {
class ImGuiHelper;
}

namespace korvan::ui {

class UiOverlay {
 public:
  // ui_view must be a view of its own: the helper takes over its camera, scene, blending and
  // post-processing. Fonts are baked now; the atlas goes to the GPU here.
  UiOverlay(filament::Engine& engine, filament::View& ui_view, const FontStore& fonts,
            const std::vector<float>& sizes = kInterfaceSizes);
  ~UiOverlay();  // before the engine is destroyed
  UiOverlay(const UiOverlay&) = delete;
  UiOverlay& operator=(const UiOverlay&) = delete;

  UiPainter& painter() { return *painter_; }

  // For a frame that will be rendered: lays the tree out for the view size and records its draw
  // lists. The caller then renders the 3D view and then the UI view. The very first frame shows
  // no UI (see the .cpp).
  void frame(UiTree& tree, int width, int height, float dt);

 private:
  filament::Engine& engine_;
  std::unique_ptr<UiPainter> painter_;
  std::unique_ptr<filagui::ImGuiHelper> helper_;
  bool warmed_ = false;
};

}  // namespace korvan::ui
