#pragma once
// The layout pass: a single-line flexbox over the node tree, border-box sizing, no clipping.
// Pure: it reads styles and text metrics and writes rectangles and broken text lines, nothing else.
#include <cstdint>

namespace korvan::ui {

class UiTree;

// Lays out every root against the viewport; roots are placed like absolute nodes in it.
void run_layout(UiTree& tree, float viewport_w, float viewport_h, uint64_t pass);

}  // namespace korvan::ui
