/*
 * Builds the player's entity tree from constant tables of mesh parts. setup_player spawns root,
 * lamp, model and joints through Commands, hangs each table's parts under their parent with
 * spawn_parts, and stores the posed entities in PlayerRig for animate_player. The layers split the
 * motion: the root takes position and yaw, the model takes bob and lean, the joints their own
 * turns, and the mesh parts stay fixed relative to their parent. The arms share one table and the
 * legs another.
 */
#include "actors/player_model.h"

#include <array>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "actors/actor_components.h"
#include "actors/actor_resources.h"
#include "render/color.h"
#include "render/ecs_components.h"

namespace korvan::app {
namespace {

using M = Meshes3d;
using T = Mats;

// Hips, belt and buckle; torso, chest plate, two chest details and neck; backpack, its top, rear panel
// and two tanks with caps.
const std::array<ModelPart, 15> kBody = {{
    {&M::cube, &T::suit_grey, {0, 0.9f, 0}, {0.42f, 0.22f, 0.3f}},
    {&M::cube, &T::suit_dark, {0, 1.01f, 0}, {0.48f, 0.09f, 0.34f}},
    {&M::cube, &T::suit_orange, {0, 1.01f, 0.175f}, {0.13f, 0.075f, 0.04f}},
    {&M::cube, &T::suit_white, {0, 1.31f, 0}, {0.52f, 0.58f, 0.34f}},
    {&M::cube, &T::suit_orange, {0, 1.37f, 0.175f}, {0.36f, 0.23f, 0.06f}},
    {&M::cube, &T::suit_glow, {0.09f, 1.42f, 0.21f}, {0.07f, 0.035f, 0.02f}},
    {&M::cube, &T::suit_dark, {-0.08f, 1.42f, 0.21f}, {0.1f, 0.045f, 0.02f}},
    {&M::cylinder, &T::suit_grey, {0, 1.62f, 0}, {0.17f, 0.12f, 0.17f}},
    {&M::cube, &T::suit_dark, {0, 1.31f, -0.3f}, {0.46f, 0.58f, 0.26f}},
    {&M::cube, &T::suit_orange, {0, 1.61f, -0.3f}, {0.48f, 0.09f, 0.28f}},
    {&M::cube, &T::suit_metal, {0, 1.2f, -0.44f}, {0.3f, 0.26f, 0.06f}},
    {&M::cylinder, &T::suit_grey, {-0.15f, 1.3f, -0.46f}, {0.075f, 0.42f, 0.075f}},
    {&M::sphere, &T::suit_orange, {-0.15f, 1.53f, -0.46f}, glm::vec3(0.07f)},
    {&M::cylinder, &T::suit_grey, {0.15f, 1.3f, -0.46f}, {0.075f, 0.42f, 0.075f}},
    {&M::sphere, &T::suit_orange, {0.15f, 1.53f, -0.46f}, glm::vec3(0.07f)},
}};

// Helmet, visor, helmet ring, antenna with its tip, two ear discs.
const std::array<ModelPart, 7> kHead = {{
    {&M::sphere_fine, &T::suit_white, {0, 0, 0}, {0.245f, 0.25f, 0.24f}},
    {&M::sphere_fine, &T::visor, {0, -0.005f, 0.115f}, {0.19f, 0.135f, 0.13f}},
    {&M::torus, &T::suit_orange, {0, 0.01f, 0.02f}, {0.245f, 0.22f, 0.245f}, PartTurn::QuarterX},
    {&M::cylinder, &T::suit_dark, {0.235f, 0.22f, -0.03f}, {0.016f, 0.26f, 0.016f}},
    {&M::sphere, &T::suit_glow, {0.235f, 0.36f, -0.03f}, glm::vec3(0.042f)},
    {&M::cylinder, &T::suit_grey, {-0.245f, 0, 0}, {0.075f, 0.07f, 0.075f}, PartTurn::QuarterZ},
    {&M::cylinder, &T::suit_grey, {0.245f, 0, 0}, {0.075f, 0.07f, 0.075f}, PartTurn::QuarterZ},
}};

// Shoulder, arm, cuff, hand and sleeve badge; the badge sits at +x on both arms.
const std::array<ModelPart, 5> kArm = {{
    {&M::sphere, &T::suit_orange, {0, 0, 0}, glm::vec3(0.155f)},
    {&M::capsule_small, &T::suit_white, {0, -0.29f, 0}, glm::vec3(1)},
    {&M::cylinder, &T::suit_grey, {0, -0.47f, 0}, {0.115f, 0.07f, 0.115f}},
    {&M::sphere, &T::suit_dark, {0, -0.6f, 0.015f}, glm::vec3(0.12f)},
    {&M::cube, &T::suit_glow, {0.085f, -0.26f, 0.05f}, {0.045f, 0.075f, 0.035f}},
}};

// Leg, knee band, boot, sole, and a stripe on the boot's outer side.
const std::array<ModelPart, 5> kLeg = {{
    {&M::capsule, &T::suit_white, {0, -0.34f, 0}, glm::vec3(1)},
    {&M::cube, &T::suit_orange, {0, -0.35f, 0.045f}, {0.235f, 0.08f, 0.235f}},
    {&M::cube, &T::suit_dark, {0, -0.79f, 0.065f}, {0.255f, 0.17f, 0.4f}},
    {&M::cube, &T::suit_grey, {0, -0.875f, 0.065f}, {0.27f, 0.055f, 0.42f}},
    {&M::cube, &T::suit_glow, {0.132f, -0.79f, 0.06f}, {0.02f, 0.05f, 0.16f}, PartTurn::None, true},
}};

// setup_player fills PlayerRig by index from this table, so the order matters: swapping two rows
// would send one limb's pose to another. The limbs keep the places given here, but player_pose
// writes the head's translation from its own 1.73 and 0.02, so a moved head joint has to change
// there too.
const std::array<ModelJoint, 5> kJoints = {{
    {"Head", {0, 1.73f, 0.02f}, kHead, 0},
    {"ArmL", {-0.36f, 1.5f, 0}, kArm, -1},
    {"ArmR", {0.36f, 1.5f, 0}, kArm, 1},
    {"LegL", {-0.165f, 0.93f, 0}, kLeg, -1},
    {"LegR", {0.165f, 0.93f, 0}, kLeg, 1},
}};

// The quarter turn about Z takes the mesh's +y axis to −x, which points the ear discs sideways;
// the one about X takes +y to +z, for the helmet ring. glm's constructor takes w first, so (1, 0,
// 0, 0) is no turn.
glm::quat turn_of(PartTurn turn) {
  constexpr float quarter = std::numbers::pi_v<float> / 2;
  switch (turn) {
    case PartTurn::QuarterX: return glm::angleAxis(quarter, glm::vec3(1, 0, 0));
    case PartTurn::QuarterZ: return glm::angleAxis(quarter, glm::vec3(0, 0, 1));
    case PartTurn::None: break;
  }
  return glm::quat(1, 0, 0, 0);
}

void spawn_parts(ecs::Commands& commands, ecs::Entity parent, std::span<const ModelPart> parts, float side,
                 const Meshes3d& meshes, const Mats& mats) {
  for (const ModelPart& p : parts) {
    glm::vec3 at = p.at;
    // With one table for both legs, the boot stripe at x = 0.132 goes to −0.132 on the left leg,
    // where side is −1. The body passes side 0, which would pull a sided part to the centre line,
    // so body rows stay unsided.
    if (p.sided) at.x *= side;
    commands
        .spawn(render::Mesh3d{meshes.*p.mesh}, render::MeshMaterial3d{mats.*p.material},
               ecs::Transform{at, turn_of(p.turn), p.scale}, ecs::Visibility::Inherited)
        .set_parent(parent);
  }
}

// A posed entity: the model or one of its joints.
ecs::Entity spawn_posed(ecs::Commands& commands, ecs::Entity parent, const char* name, glm::vec3 at) {
  // PlayerPart is what animate_player's query asks for; a joint without it would be skipped and
  // keep its spawn pose. Mesh parts don't carry it and move through their parent.
  return commands.spawn(ecs::Transform{at}, ecs::Visibility::Inherited, PlayerPart{}, ecs::Name{name})
      .set_parent(parent)
      .id();
}

}  // namespace

std::span<const ModelPart> player_body_parts() { return kBody; }
std::span<const ModelJoint> player_joints() { return kJoints; }

void setup_player(ecs::Commands commands, ecs::Res<Meshes3d> meshes, ecs::Res<Mats> mats) {
  const ecs::Entity root =
      commands.spawn(ecs::Transform{}, ecs::Visibility::Inherited, PlayerRoot{}, ecs::Name{"PlayerRoot"}).id();
  const render::float4 lamp = render::srgb(0.62f, 0.82f, 1.0f);
  // The lamp hangs on the root and not on the model, so it follows the player's place and yaw but
  // not the bob and lean.
  commands
      .spawn(render::PointLight{{lamp.r, lamp.g, lamp.b}, 80000.0f, 6.5f}, ecs::Transform::from_xyz(0, 2.1f, 0.6f),
             ecs::Visibility::Inherited)
      .set_parent(root);
  const ecs::Entity model = spawn_posed(commands, root, "PlayerModel", glm::vec3(0));
  spawn_parts(commands, model, kBody, 0, *meshes, *mats);
  std::array<ecs::Entity, kJoints.size()> joints;
  for (std::size_t i = 0; i < kJoints.size(); ++i) {
    const ModelJoint& j = kJoints[i];
    joints[i] = spawn_posed(commands, model, j.name, j.at);
    spawn_parts(commands, joints[i], j.parts, j.side, *meshes, *mats);
  }
  // animate_player reads this resource, so the start-up commands have to be applied before its
  // first run.
  commands.insert_resource(PlayerRig{model, joints[0], joints[1], joints[2], joints[3], joints[4]});
}

}  // namespace korvan::app
