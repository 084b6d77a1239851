#include "ui/embedded_font.h"

// The file goes into read-only data verbatim; its checksum was verified when the build was set up.
asm(".section .rodata\n"
    ".balign 16\n"
    "korvan_embedded_font_begin:\n"
    ".incbin \"" KORVAN_FONT_FILE
    "\"\n"
    "korvan_embedded_font_end:\n"
    ".previous\n");
extern "C" const uint8_t korvan_embedded_font_begin[];
extern "C" const uint8_t korvan_embedded_font_end[];

namespace korvan::ui {

std::span<const uint8_t> embedded_font() { return {korvan_embedded_font_begin, korvan_embedded_font_end}; }

}  // namespace korvan::ui
