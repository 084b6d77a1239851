/*
 * Embeds six compiled material packages as byte arrays and maps each template to its array and
 * size. The returned pointers refer to static storage, so callers never free them.
 */
#include "render/material_blobs.h"

namespace korvan::render {

namespace {
const uint8_t kLit[] = {
#include "lit.inc"
};
const uint8_t kLitVertexColor[] = {
#include "lit_vcolor.inc"
};
const uint8_t kLitBlend[] = {
#include "lit_blend.inc"
};
const uint8_t kUnlit[] = {
#include "unlit.inc"
};
const uint8_t kUnlitVertexColor[] = {
#include "unlit_vcolor.inc"
};
const uint8_t kUnlitBlend[] = {
#include "unlit_blend.inc"
};
}  // namespace

Blob material_blob(MaterialTemplate t) {
  switch (t) {
    case MaterialTemplate::Lit: return {kLit, sizeof kLit};
    case MaterialTemplate::LitVertexColor: return {kLitVertexColor, sizeof kLitVertexColor};
    case MaterialTemplate::LitBlend: return {kLitBlend, sizeof kLitBlend};
    case MaterialTemplate::Unlit: return {kUnlit, sizeof kUnlit};
    case MaterialTemplate::UnlitVertexColor: return {kUnlitVertexColor, sizeof kUnlitVertexColor};
    case MaterialTemplate::UnlitBlend: return {kUnlitBlend, sizeof kUnlitBlend};
  }
  // Reached only by a value that matches no enumerator. Leaving out a default label lets compilers
  // warn when a new template has no case.
  return {nullptr, 0};
}

}  // namespace korvan::render
