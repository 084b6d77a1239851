/*
 * Makes text from a save fit to show, one UTF-8 step at a time: each step becomes a printable
 * piece with a width, and pieces are added until the next would pass the limit.
 */
#include "save/message_text.h"

#include <cstdio>

#include "save/utf8.h"

namespace korvan {
namespace {

bool must_escape(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)  // C0, DEL, C1
         || cp == 0x2028 || cp == 0x2029          // line and paragraph separators
         || (cp >= 0x202A && cp <= 0x202E)        // bidirectional embeddings and overrides
         || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E || cp == 0x200F || cp == 0x061C;
}

}  // namespace

std::string message_text(std::string_view s) {
  std::string out;
  std::size_t chars = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const Utf8Step st = utf8_next(s, i);
    std::string piece;
    std::size_t width = 1;
    if (!st.valid) {
      piece = "\xEF\xBF\xBD";
    } else if (must_escape(st.cp)) {
      if (st.cp == '\n') piece = "\\n";
      else if (st.cp == '\r') piece = "\\r";
      else if (st.cp == '\t') piece = "\\t";
      else {
        char buf[16];
        std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(st.cp));
        piece = buf;
      }
      width = piece.size();
    } else {
      piece.assign(s.data() + i, st.len);
    }
    // Pieces are never split: after 39 characters a line feed needs 2 more and is dropped whole.
    // The "…" comes on top of the 40.
    if (chars + width > kMessageTextLimit) {
      out += "…";
      return out;
    }
    out += piece;
    chars += width;
    i += st.len;
  }
  return out;
}

}  // namespace korvan
