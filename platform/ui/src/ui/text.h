#pragma once
// Styled text and its line breaking. A text is a run of sections that flow one after another;
// it breaks at spaces (and at '\n') to fit a width, never inside a word, and is left-aligned.
#include <optional>
#include <string>
#include <vector>

#include "ui/font.h"
#include "ui/style.h"

namespace korvan::ui {

struct TextSection {
  std::string value;  // UTF-8
  FontId font;
  float size = 12.0f;
  Color color;
  friend bool operator==(const TextSection&, const TextSection&) = default;
};

struct Text {
  std::vector<TextSection> sections;
  friend bool operator==(const Text&, const Text&) = default;
};

struct TextSize {
  float w = 0, h = 0;
};

// One drawable stretch of a line: a byte range of one section, at an offset from the text's
// top-left corner (y is the top of that section's glyph box on its line).
struct TextPiece {
  uint32_t section = 0;
  uint32_t begin = 0, end = 0;
  float x = 0, y = 0;
};

struct TextLines {
  std::vector<TextPiece> pieces;
  TextSize size;
};

// The measured characters of a text, made once per change of its values, fonts or sizes; colours
// do not enter it.
class TextShape {
 public:
  TextShape() = default;
  TextShape(const FontStore& fonts, const Text& text);

  // Unwrapped size: the widest hard line and the sum of line heights.
  TextSize max_content() const { return max_content_; }
  // The widest word: the narrowest the text can be without overflowing.
  float min_content_width() const { return min_content_; }
  // Size when broken to fit max_width (no limit when absent).
  TextSize measure(std::optional<float> max_width) const;
  TextLines lines(std::optional<float> max_width) const;

 private:
  struct Atom {
    uint32_t section, begin, end;
    float advance;
    bool space, newline;
  };
  struct Metrics {
    float ascent, height;
  };
  template <class Emit>
  TextSize run(std::optional<float> max_width, Emit&& emit) const;

  std::vector<Atom> atoms_;
  std::vector<Metrics> metrics_;  // per section
  TextSize max_content_;
  float min_content_ = 0;
};

// Decodes one UTF-8 character at i, moving i past it; malformed bytes give U+FFFD.
char32_t next_utf8(const std::string& s, size_t& i);

}  // namespace korvan::ui
