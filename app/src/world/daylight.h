// The look of full day and of deep night. Start-up lights the world with the day values; the day-night
// cycle moves every one of them between the two with the core's daylight factor.
#pragma once

#include <glm/glm.hpp>

namespace korvan::app {

// A value at night (m = 0) and by day (m = 1).
template <class T>
struct DayNight {
  T night, day;
  // At m = 1 every value of the tables below comes out as its day value to the last bit, so broad
  // daylight shows exactly the start-up values (the tests hold it to that).
  T at(float m) const { return night + (day - night) * m; }
};

namespace daylight_look {
inline const DayNight<glm::vec3> kSunColor{{0.55f, 0.68f, 1.0f}, {1.0f, 0.9f, 0.78f}};  // sRGB
inline constexpr DayNight<float> kSunLux{260.0f, 7200.0f};
inline const DayNight<glm::vec3> kAmbientColor{{0.26f, 0.34f, 0.72f}, {0.52f, 0.66f, 0.95f}};  // sRGB
inline constexpr DayNight<float> kAmbientBrightness{70.0f, 300.0f};
inline const DayNight<glm::vec3> kFogColor{{0.02f, 0.035f, 0.075f}, {0.16f, 0.33f, 0.44f}};   // sRGB
inline const DayNight<glm::vec3> kFogLightColor{{0.35f, 0.42f, 0.7f}, {1.0f, 0.68f, 0.42f}};  // sRGB
inline constexpr DayNight<float> kFogStart{45.0f, 62.0f};                                     // m
inline constexpr DayNight<float> kFogEnd{150.0f, 215.0f};                                     // m
inline const DayNight<glm::vec3> kSkyTint{{0.055f, 0.075f, 0.16f}, {1.0f, 1.0f, 1.0f}};       // linear
inline const DayNight<glm::vec3> kSunDisc{{0.04f, 0.05f, 0.08f}, {9.0f, 7.0f, 4.2f}};         // linear
}  // namespace daylight_look

}  // namespace korvan::app
