#pragma once
// The font store: parsed TrueType fonts and the built-in fallback, with the metrics the layout
// measures with. Sizes are pixel heights (ascent minus descent), the convention the draw lists
// bake glyphs in, so that measured and drawn advances agree.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvan::ui {

struct FontId {
  uint32_t index = 0;
  friend bool operator==(FontId, FontId) = default;
};

// The characters every UI font is baked with: ASCII, Latin-1 punctuation (· × « »), Russian with
// Ё/ё, and – — … № − ≤ (the minus sign is in the technologies' effect lines, "−20 %"). Pairs of
// inclusive bounds, zero-terminated, in the draw lists' format.
inline constexpr uint16_t kGlyphRanges[] = {0x0020, 0x007E, 0x00A0, 0x00FF, 0x0401, 0x0401, 0x0410,
                                            0x044F, 0x0451, 0x0451, 0x2013, 0x2014, 0x2026, 0x2026,
                                            0x2116, 0x2116, 0x2212, 0x2212, 0x2264, 0x2264, 0};
bool glyph_covered(char32_t cp);
// What a character outside the ranges is drawn as.
inline constexpr char32_t kFallbackGlyph = U'?';

enum class FontError : uint8_t { InvalidFont };
std::string_view font_error_name(FontError e);

struct LineMetrics {
  float ascent = 0;       // baseline below the line top, px
  float descent = 0;      // below the baseline, px (positive)
  float line_height = 0;  // distance between baselines, px
};

class FontStore {
 public:
  FontStore();
  ~FontStore();
  FontStore(const FontStore&) = delete;
  FontStore& operator=(const FontStore&) = delete;
  FontStore(FontStore&&) noexcept;
  FontStore& operator=(FontStore&&) noexcept;

  // The fixed-pitch font the draw lists carry built in (13 px cell, ASCII only).
  static constexpr FontId builtin() { return {0}; }

  struct Added {
    FontId id;
    bool ok = false;
    FontError error = FontError::InvalidFont;
  };
  // Takes the bytes (the store keeps them for as long as it lives) and parses them.
  Added add_truetype(std::vector<uint8_t> bytes);

  bool is_truetype(FontId id) const;
  // The parsed file of a TrueType font; empty for the built-in one.
  std::span<const uint8_t> bytes(FontId id) const;
  // Advance of one character at a size; a character outside the glyph ranges measures as the
  // fallback glyph, exactly as it is drawn. An unknown id measures as the built-in font.
  float advance(FontId id, char32_t cp, float size) const;
  LineMetrics line(FontId id, float size) const;

 private:
  struct TrueType;
  const TrueType* truetype(FontId id) const;
  std::vector<std::unique_ptr<TrueType>> fonts_;  // index 0 stays empty: the built-in font
};

// Structural check of a TrueType file before anything reads it: table directory in bounds, the
// tables the metrics and glyph lookup need present and within the file. stb_truetype trusts its
// input, so bytes go to it only after this passes.
bool truetype_is_sound(std::span<const uint8_t> bytes);

}  // namespace korvan::ui
