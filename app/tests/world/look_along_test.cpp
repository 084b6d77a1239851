// The look-along rotation of the camera: its forward axis follows the direction, +Y stays up.
#include <gtest/gtest.h>

#include "world/look_along.h"

namespace korvan::app {
namespace {

void expect_near(glm::vec3 got, glm::vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-6f);
  EXPECT_NEAR(got.y, want.y, 1e-6f);
  EXPECT_NEAR(got.z, want.z, 1e-6f);
}

TEST(LookAlong, ForwardFollowsTheDirectionAndRightStaysLevel) {
  const glm::vec3 dirs[] = {{0, -4, -10}, {62.57545f, -89.04969f, -50.541714f}, {1, 0, 0}, {0.3f, 0.2f, 5}};
  for (glm::vec3 d : dirs) {
    const glm::quat q = look_along(d);
    expect_near(q * glm::vec3(0, 0, -1), glm::normalize(d));
    EXPECT_NEAR((q * glm::vec3(1, 0, 0)).y, 0.0f, 1e-6f);  // no roll
    EXPECT_GT((q * glm::vec3(0, 1, 0)).y, 0.0f);           // up stays up
  }
}

TEST(LookAlong, ZeroLengthKeepsMinusZAndVerticalTakesXAsRight) {
  const glm::quat still = look_along(glm::vec3(0));
  expect_near(still * glm::vec3(0, 0, -1), {0, 0, -1});
  expect_near(still * glm::vec3(1, 0, 0), {1, 0, 0});
  const glm::quat down = look_along(glm::vec3(0, -2, 0));
  expect_near(down * glm::vec3(0, 0, -1), {0, -1, 0});
  expect_near(down * glm::vec3(1, 0, 0), {1, 0, 0});
}

}  // namespace
}  // namespace korvan::app
