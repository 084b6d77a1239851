/*
 * Checks TrueType files, keeps the accepted ones and measures text with them. add_truetype runs
 * the structural check before stb_truetype sees the bytes, then caches the advance of every
 * character in the glyph ranges, so measuring needs only a lookup. Ids index the font list; slot 0
 * is null and stands for the built-in font, whose metrics are computed from its cell size. Unknown
 * ids take that same path.
 */
#include "ui/font.h"

#include <stb/stb_truetype.h>

#include <array>
#include <cstring>
#include <optional>

namespace korvan::ui {

// Walks the pairs of inclusive bounds until a lower bound of 0 ends the list.
bool glyph_covered(char32_t cp) {
  for (size_t i = 0; kGlyphRanges[i] != 0; i += 2)
    if (cp >= kGlyphRanges[i] && cp <= kGlyphRanges[i + 1]) return true;
  return false;
}

std::string_view font_error_name(FontError e) {
  switch (e) {
    case FontError::InvalidFont: return "InvalidFont";
  }
  return "InvalidFont";
}

namespace {

// Fonts store numbers big-endian. Neither reader checks bounds; the callers have to do so first.
uint16_t be16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }
uint32_t be32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

struct Table {
  size_t offset = 0, length = 0;
};

// Directory records are 16 bytes each and start at byte 12: tag, checksum, offset at +8, length at
// +12. The directory must already be known to fit in the file.
std::optional<Table> find_table(std::span<const uint8_t> b, const char tag[4]) {
  const size_t count = be16(b, 4);
  for (size_t i = 0; i < count; ++i) {
    const size_t rec = 12 + 16 * i;
    if (std::memcmp(&b[rec], tag, 4) == 0) return Table{be32(b, rec + 8), be32(b, rec + 12)};
  }
  return std::nullopt;
}

bool cmap_is_sound(std::span<const uint8_t> b, Table cmap) {
  if (cmap.length < 4) return false;
  const size_t count = be16(b, cmap.offset + 2);
  if (4 + 8 * count > cmap.length) return false;
  for (size_t i = 0; i < count; ++i) {
    // Subtable offsets count from the start of cmap, not of the file.
    const size_t sub = be32(b, cmap.offset + 4 + 8 * i + 4);
    if (sub + 8 > cmap.length) return false;
    const size_t at = cmap.offset + sub;
    const uint16_t format = be16(b, at);
    if (format == 4) {
      const size_t len = be16(b, at + 2);
      const size_t seg2 = be16(b, at + 6);
      // Format 4 holds four arrays of seg2 bytes plus 16 fixed bytes: 10 segments give seg2 = 20
      // and need at least 96 bytes.
      if (sub + len > cmap.length || 16 + 4 * seg2 > len) return false;
    } else if (format == 12) {
      if (sub + 16 > cmap.length) return false;
      const uint64_t groups = be32(b, at + 12);
      if (sub + 16 + groups * 12 > cmap.length) return false;
    }
  }
  return true;
}

}  // namespace

bool truetype_is_sound(std::span<const uint8_t> b) {
  if (b.size() < 12) return false;
  const uint32_t version = be32(b, 0);
  if (version != 0x00010000u && version != 0x74727565u /* true */) return false;
  const size_t count = be16(b, 4);
  if (count == 0 || 12 + 16 * count > b.size()) return false;
  for (size_t i = 0; i < count; ++i) {
    // Summed in 64 bits, so a huge offset plus length cannot wrap round and pass the check.
    const uint64_t off = be32(b, 12 + 16 * i + 8), len = be32(b, 12 + 16 * i + 12);
    if (off + len > b.size()) return false;
  }
  auto head = find_table(b, "head"), hhea = find_table(b, "hhea"), hmtx = find_table(b, "hmtx"),
       maxp = find_table(b, "maxp"), cmap = find_table(b, "cmap"), loca = find_table(b, "loca"),
       glyf = find_table(b, "glyf");
  if (!head || !hhea || !hmtx || !maxp || !cmap || !loca || !glyf) return false;
  if (head->length < 54 || be32(b, head->offset + 12) != 0x5F0F3CF5u) return false;
  if (be16(b, head->offset + 18) == 0) return false;  // units per em
  const uint16_t loc_format = be16(b, head->offset + 50);
  if (loc_format > 1 || maxp->length < 6 || hhea->length < 36) return false;
  const size_t glyphs = be16(b, maxp->offset + 4), metrics = be16(b, hhea->offset + 34);
  if (glyphs == 0 || metrics == 0 || metrics > glyphs) return false;
  // The first glyphs have 4-byte entries and the rest only a 2-byte bearing: 100 glyphs with 80
  // metrics need 320 + 40 = 360 bytes.
  if (4 * metrics + 2 * (glyphs - metrics) > hmtx->length) return false;
  const size_t entry = loc_format ? 4 : 2;
  // One entry more than there are glyphs, since a glyph's data ends where the next entry points.
  if ((glyphs + 1) * entry > loca->length) return false;
  size_t previous = 0;
  for (size_t g = 0; g <= glyphs; ++g) {
    const size_t at = loca->offset + g * entry;
    // The short format stores half the offset: a stored 50 means byte 100. Offsets may repeat, for
    // empty glyphs, but never go back.
    const size_t pos = loc_format ? be32(b, at) : size_t(be16(b, at)) * 2;
    if (pos < previous || pos > glyf->length) return false;
    previous = pos;
  }
  return cmap_is_sound(b, *cmap);
}

// info points into bytes, so both live in one heap object that stays put when the store's vector
// grows.
struct FontStore::TrueType {
  std::vector<uint8_t> bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, gap = 0, num_glyphs = 0;
  float unit_height = 1;                       // ascent - descent, font units
  std::unordered_map<char32_t, int> advances;  // font units, for every character in the ranges
  int fallback_advance = 0;

  int advance_units(char32_t cp) const {
    auto it = advances.find(cp);
    return it == advances.end() ? fallback_advance : it->second;
  }
};

FontStore::FontStore() { fonts_.emplace_back(); }
FontStore::~FontStore() = default;
FontStore::FontStore(FontStore&&) noexcept = default;  // fonts live on the heap: parsed data stays put
FontStore& FontStore::operator=(FontStore&&) noexcept = default;

// On failure the result carries the built-in font's id, so callers can go on drawing with it, and
// the list is left unchanged.
FontStore::Added FontStore::add_truetype(std::vector<uint8_t> bytes) {
  auto font = std::make_unique<TrueType>();
  font->bytes = std::move(bytes);
  if (!truetype_is_sound(font->bytes) || !stbtt_InitFont(&font->info, font->bytes.data(), 0))
    return {builtin(), false, FontError::InvalidFont};
  stbtt_GetFontVMetrics(&font->info, &font->ascent, &font->descent, &font->gap);
  font->num_glyphs = font->info.numGlyphs;
  font->unit_height = float(font->ascent - font->descent);
  if (font->unit_height <= 0) return {builtin(), false, FontError::InvalidFont};
  // Glyph 0 is the font's missing-glyph entry, so it counts as not found and the caller's fallback
  // advance applies.
  auto units = [&](char32_t cp) -> std::optional<int> {
    const int glyph = stbtt_FindGlyphIndex(&font->info, int(cp));
    if (glyph <= 0 || glyph >= font->num_glyphs) return std::nullopt;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&font->info, glyph, &adv, &lsb);
    return adv;
  };
  font->fallback_advance = units(kFallbackGlyph).value_or(0);
  for (size_t i = 0; kGlyphRanges[i] != 0; i += 2)
    for (char32_t cp = kGlyphRanges[i]; cp <= kGlyphRanges[i + 1]; ++cp)
      font->advances[cp] = units(cp).value_or(font->fallback_advance);
  fonts_.push_back(std::move(font));
  // The id is the slot just filled, 1 for the first font added. The error field has no meaning
  // while ok is true.
  return {FontId{uint32_t(fonts_.size() - 1)}, true, FontError::InvalidFont};
}

const FontStore::TrueType* FontStore::truetype(FontId id) const {
  return id.index < fonts_.size() ? fonts_[id.index].get() : nullptr;
}

bool FontStore::is_truetype(FontId id) const { return truetype(id) != nullptr; }

std::span<const uint8_t> FontStore::bytes(FontId id) const {
  const TrueType* f = truetype(id);
  return f ? std::span<const uint8_t>(f->bytes) : std::span<const uint8_t>();
}

// The built-in font is a 7 × 13 px cell font: every glyph advances 7 px at 13 px.
namespace {
constexpr float kCellAdvance = 7.0f / 13.0f;
}

float FontStore::advance(FontId id, char32_t cp, float size) const {
  const TrueType* f = truetype(id);
  if (!f) return kCellAdvance * size;
  // With an ascent of 1600 and a descent of -400 the unit height is 2000, so an advance of 1000
  // units at 20 px measures 10 px.
  return float(f->advance_units(glyph_covered(cp) ? cp : kFallbackGlyph)) * size / f->unit_height;
}

LineMetrics FontStore::line(FontId id, float size) const {
  const TrueType* f = truetype(id);
  // The 13 px cell splits into 11 px above the baseline and 2 px below, scaled to the size.
  if (!f) return {size * 11.0f / 13.0f, size * 2.0f / 13.0f, size};
  const float scale = size / f->unit_height;
  // Font files give the descent as a negative number; it is negated here because LineMetrics wants
  // it positive.
  return {float(f->ascent) * scale, float(-f->descent) * scale, float(f->ascent - f->descent + f->gap) * scale};
}

}  // namespace korvan::ui
