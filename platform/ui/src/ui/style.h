#pragma once
// What a UI node looks like to the layout pass and to the painter. Plain values, compared with ==
// so that a write of an equal value can be recognised and skipped.
#include <cstdint>
#include <optional>

namespace korvan::ui {

// A length in logical pixels, percent of the parent, or automatic.
struct Length {
  enum class Unit : uint8_t { Auto, Px, Percent };
  Unit unit = Unit::Auto;
  float value = 0.0f;

  static constexpr Length automatic() { return {}; }
  static constexpr Length px(float v) { return {Unit::Px, v}; }
  static constexpr Length percent(float v) { return {Unit::Percent, v}; }
  constexpr bool is_auto() const { return unit == Unit::Auto; }
  // Automatic resolves to nothing; percent needs a definite base.
  std::optional<float> resolve(std::optional<float> base) const {
    if (unit == Unit::Px) return value;
    if (unit == Unit::Percent && base) return *base * value / 100.0f;
    return std::nullopt;
  }
  friend bool operator==(const Length&, const Length&) = default;
};

constexpr Length px(float v) { return Length::px(v); }
constexpr Length pct(float v) { return Length::percent(v); }

// One value per side; margins may be negative and fractional.
struct Edges {
  Length left, right, top, bottom;
  static constexpr Edges all(Length v) { return {v, v, v, v}; }
  // Left, right, top, bottom: the order the game's layouts are written in.
  static constexpr Edges lrtb(float l, float r, float t, float b) { return {px(l), px(r), px(t), px(b)}; }
  friend bool operator==(const Edges&, const Edges&) = default;
};

enum class Display : uint8_t { Flex, None };
enum class Position : uint8_t { Relative, Absolute };
enum class Direction : uint8_t { Row, Column };
enum class Justify : uint8_t { Start, Center, End, SpaceBetween };
enum class Align : uint8_t { Stretch, Start, Center, End };
enum class AlignSelf : uint8_t { Auto, Stretch, Start, Center, End };

struct Style {
  Display display = Display::Flex;
  Position position = Position::Relative;
  Direction direction = Direction::Row;
  Justify justify = Justify::Start;
  Align align_items = Align::Stretch;
  AlignSelf align_self = AlignSelf::Auto;
  float grow = 0.0f;
  float shrink = 1.0f;
  Length basis;
  Length width, height, min_width, min_height, max_width, max_height;
  Edges margin, padding, border;
  Edges inset;  // left/right/top/bottom offsets of an absolutely placed node
  Length row_gap, column_gap;
  friend bool operator==(const Style&, const Style&) = default;
};

// sRGB with straight alpha, each component 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

constexpr Color rgba(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

struct Corners {
  float top_left = 0, top_right = 0, bottom_right = 0, bottom_left = 0;
  static constexpr Corners all(float r) { return {r, r, r, r}; }
  friend bool operator==(const Corners&, const Corners&) = default;
};

// Paint-only properties: changing them never moves a rectangle.
struct Look {
  Color background;
  Color border_left, border_right, border_top, border_bottom;
  Corners radius;
  void set_border_color(Color c) { border_left = border_right = border_top = border_bottom = c; }
  friend bool operator==(const Look&, const Look&) = default;
};

// Stacking: a local z orders siblings; a global z lifts the node's subtree out of its parent's
// order into the screen-wide order. Ties fall to the later-spawned node.
struct ZOrder {
  int local = 0;
  std::optional<int> global;
  friend bool operator==(const ZOrder&, const ZOrder&) = default;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px_, float py_) const { return px_ >= x && py_ >= y && px_ < x + w && py_ < y + h; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace korvan::ui
