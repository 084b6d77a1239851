#pragma once
// Turns a laid-out tree into ImGui draw-list commands: rounded boxes, per-side borders and text.
// Owns the UI layer's one ImGui context and its font atlas, baked at the sizes the UI uses so
// that those sizes draw crisp; other sizes scale down from the nearest larger baked size.
#include <map>
#include <vector>

#include "ui/font.h"
#include "ui/tree.h"

struct ImGuiContext;
struct ImDrawList;
struct ImFont;

namespace korvan::ui {

// Every font size the game's interface uses.
inline const std::vector<float> kInterfaceSizes = {9.5f,  10.0f, 10.5f, 11.0f, 11.5f, 12.0f, 12.5f, 13.0f, 13.5f,
                                                   14.0f, 14.5f, 18.0f, 19.0f, 20.0f, 22.0f, 27.0f, 34.0f, 42.0f};

class UiPainter {
 public:
  // Bakes every TrueType font in the store at the given sizes, plus the built-in font; fonts
  // added to the store later draw with the built-in one.
  explicit UiPainter(const FontStore& fonts, const std::vector<float>& sizes = kInterfaceSizes);
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  ImGuiContext* context() const { return context_; }
  // The renderer that draws the lists takes the context over and destroys it itself.
  void hand_over_context() { owns_context_ = false; }

  // Emits the tree's visible nodes, bottom first, into the list (a frame must be open). Lists
  // index their vertices with 16 bits: when the first list is close to full, the rest goes into
  // `overflow` (drawn after it), if given.
  void emit(UiTree& tree, ImDrawList* list, ImDrawList* overflow = nullptr) const;
  // Without a renderer: opens a frame of the given size on this context, emits into its
  // background list and closes it; returns the number of vertices emitted (for tests and benches).
  size_t emit_offscreen(UiTree& tree, float w, float h) const;

  ImFont* font_for(FontId font, float size) const;

 private:
  ImGuiContext* context_ = nullptr;
  bool owns_context_ = true;
  ImFont* builtin_ = nullptr;
  std::map<uint32_t, std::vector<std::pair<float, ImFont*>>> baked_;  // per font, ascending sizes
};

}  // namespace korvan::ui
