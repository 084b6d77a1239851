/*
 * Measures styled text once and then breaks it into lines for whatever width is asked. The
 * TextShape constructor decodes each section into atoms with their advances, then does one
 * unlimited run to get the natural size. measure and lines both break through run, so a measured
 * size and the pieces to draw follow the same rules. Atoms hold byte offsets into the section
 * strings, so a shape fits just the text it was made from.
 */
#include "ui/text.h"

#include <algorithm>

namespace korvan::ui {

char32_t next_utf8(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  // The high bits of the lead byte give the number of bytes that follow: 0xD0 starts with 110, so
  // one follows. A stray continuation byte gives -1.
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return extra == 0 ? c : U'\uFFFD';
  }
  char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Stops at the offending byte, not after it, since that byte may start the next character.
      i += k;
      return U'\uFFFD';
    }
    cp = cp << 6 | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

TextShape::TextShape(const FontStore& fonts, const Text& text) {
  for (uint32_t s = 0; s < text.sections.size(); ++s) {
    const TextSection& sec = text.sections[s];
    const LineMetrics lm = fonts.line(sec.font, sec.size);
    metrics_.push_back({lm.ascent, lm.line_height});
    for (size_t i = 0; i < sec.value.size();) {
      const size_t begin = i;
      const char32_t cp = next_utf8(sec.value, i);
      const bool newline = cp == U'\n';
      atoms_.push_back({s, uint32_t(begin), uint32_t(i), newline ? 0.0f : fonts.advance(sec.font, cp, sec.size),
                        cp == U' ', newline});
    }
  }
  float word = 0;
  for (const Atom& a : atoms_) {
    // Not reset between sections, so a word styled in two parts still counts as one word.
    word = (a.space || a.newline) ? 0 : word + a.advance;
    min_content_ = std::max(min_content_, word);
  }
  max_content_ = run(std::nullopt, [](size_t, float, float, float) {});
}

// Greedy breaking. emit(atom, x, line_top, line_ascent) is called for every placed atom once its
// line is complete, so that atoms of mixed sizes share one baseline.
template <class Emit>
TextSize TextShape::run(std::optional<float> max_width, Emit&& emit) const {
  constexpr float kSlack = 1e-3f;
  TextSize size;
  float top = 0;
  size_t line_begin = 0;  // first atom of the line
  size_t line_end = 0;    // one past the last atom that counts for the line
  float width = 0;        // line width up to the end of its last word
  float pending = 0;      // spaces after the last word, not yet committed
  bool has_word = false;
  float ascent = 0, height = 0;

  auto finish = [&](size_t end, size_t hard_newline) {
    // An empty line has no atoms to take a height from, so its newline's section supplies it.
    if (end == line_begin && hard_newline != SIZE_MAX) {
      ascent = metrics_[atoms_[hard_newline].section].ascent;
      height = metrics_[atoms_[hard_newline].section].height;
    }
    float x = 0;
    for (size_t k = line_begin; k < end; ++k) {
      emit(k, x, top, ascent);
      x += atoms_[k].advance;
    }
    size.w = std::max(size.w, width);
    top += height;
    width = pending = 0;
    has_word = false;
    ascent = height = 0;
  };
  auto take = [&](size_t k) {
    ascent = std::max(ascent, metrics_[atoms_[k].section].ascent);
    height = std::max(height, metrics_[atoms_[k].section].height);
  };

  size_t i = 0;
  const size_t n = atoms_.size();
  while (i < n) {
    const Atom& a = atoms_[i];
    if (a.newline) {
      // Spaces after the last word are not emitted; a line of nothing but spaces emits them, yet
      // its width stays 0.
      finish(has_word ? line_end : (pending > 0 ? i : line_begin), i);
      line_begin = line_end = ++i;
      continue;
    }
    if (a.space) {
      pending += a.advance;
      take(i);
      ++i;
      continue;
    }
    size_t j = i;
    float word = 0;
    while (j < n && !atoms_[j].space && !atoms_[j].newline) word += atoms_[j++].advance;
    // A word wider than the limit stays whole on its own line, because a break needs an earlier
    // word. The slack absorbs rounding in the summed advances.
    if (has_word && max_width && width + pending + word > *max_width + kSlack) {
      finish(line_end, SIZE_MAX);
      line_begin = i;  // the spaces at the break are dropped
    }
    for (size_t k = i; k < j; ++k) take(k);
    width += pending + word;
    pending = 0;
    has_word = true;
    line_end = i = j;
  }
  // After a final newline line_begin equals n, so "a\n" is one line high, not two.
  if (has_word || pending > 0 || line_begin < n) finish(has_word ? line_end : n, SIZE_MAX);
  size.h = top;
  return size;
}

TextSize TextShape::measure(std::optional<float> max_width) const {
  if (!max_width || *max_width >= max_content_.w) return max_content_;
  return run(max_width, [](size_t, float, float, float) {});
}

TextLines TextShape::lines(std::optional<float> max_width) const {
  TextLines out;
  out.size = run(max_width, [&](size_t k, float x, float top, float ascent) {
    const Atom& a = atoms_[k];
    // With ascents 10 and 16 on one line, the smaller section's box starts 6 below the line top.
    const float y = top + ascent - metrics_[a.section].ascent;
    if (!out.pieces.empty()) {
      TextPiece& last = out.pieces.back();
      // A dropped space or a newline leaves a byte gap, so a piece does not run across a line
      // break.
      if (last.section == a.section && last.end == a.begin && last.y == y) {
        last.end = a.end;
        return;
      }
    }
    out.pieces.push_back({a.section, a.begin, a.end, x, y});
  });
  return out;
}

}  // namespace korvan::ui
