#pragma once
// Camera exposure calibration, kept in this one place.
//
// The scene's light values are physical: a 7200 lux sun, an ambient brightness of 300
// (luminance, cd/m², of a white surface lit only by the ambient term), point lights of
// tens of thousands of lumens. They were chosen for a camera at EV100 9.7, not for
// Filament's default camera (f/16, 1/125 s, ISO 100, EV100 ≈ 15), under which the
// scene would be almost black. Exposure = 1 / (1.2 × 2^EV100), the standard
// saturation-based formula Filament uses itself, so EV100 9.7 gives ≈ 1/998:
// white ground in the full sun maps to about 1.8 before tone mapping, the ambient
// term alone to about 0.3.
//
// Unlit colours and emissive colours are not exposed: they are display-relative HDR
// values (1 = white, up to ~9 for the sun disc) and only pass through tone mapping.
#include <cmath>

namespace korvan::render {

inline constexpr float kSceneEv100 = 9.7f;

inline float exposure_from_ev100(float ev100) { return 1.0f / (1.2f * std::exp2(ev100)); }

}  // namespace korvan::render
