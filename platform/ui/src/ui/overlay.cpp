#include "ui/overlay.h"

#include <filagui/ImGuiHelper.h>
#include <filament/Engine.h>
#include <imgui.h>
#include <utils/Path.h>

namespace korvan::ui {

UiOverlay::UiOverlay(filament::Engine& engine, filament::View& ui_view, const FontStore& fonts,
                     const std::vector<float>& sizes)
    : engine_(engine), painter_(std::make_unique<UiPainter>(fonts, sizes)) {
  ImGui::SetCurrentContext(painter_->context());
  helper_ = std::make_unique<filagui::ImGuiHelper>(&engine, &ui_view, utils::Path(""), painter_->context());
  painter_->hand_over_context();  // the helper destroys the context with itself
}

UiOverlay::~UiOverlay() {
  // The helper's font atlas upload reads the atlas pixels on the driver thread, whenever the engine
  // gets to it; they go with the helper's ImGui context, so the upload must have run first.
  engine_.flushAndWait();
  helper_.reset();
  painter_.reset();
}

void UiOverlay::frame(UiTree& tree, int width, int height, float dt) {
  tree.update_layout(float(width), float(height));
  ImGui::SetCurrentContext(painter_->context());
  helper_->setDisplaySize(width, height);
  helper_->render(dt, [&](filament::Engine*, filament::View*) {
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    if (!warmed_) {
      // filagui's material instance draws untextured (black) in the frame it is created: spend
      // that frame on one fully transparent quad, so the first visible frame is already right.
      list->PrimReserve(6, 4);
      list->PrimRect({0, 0}, {1, 1}, IM_COL32(0, 0, 0, 0));
      warmed_ = true;
      return;
    }
    painter_->emit(tree, list, ImGui::GetForegroundDrawList());
  });
}

}  // namespace korvan::ui
