// Conveyor segments: one 18-entity model per tile of the state, laid out along the tile's direction,
// rebuilt when a tile changes and after a load, and left where it was built when the ground moves.
#include "factory/conveyor_sync.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/new_game.h"
#include "support/visual_scene.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::VisualScene;

// Checks the system that keeps one model tree for each conveyor tile in the state. The fixture
// runs a frame as it is built, so belts passed to it already stand when the test begins; tests
// then edit the list, the ground or the reset generation, run further frames and compare roots,
// counts and transforms. A turned tile gets a new tree and a removed one loses its whole tree,
// while digging moves nothing. A load clears all segments first and rebuilds them a frame later.
ConveyorState belt(std::string id, i32 tx, i32 tz, Dir dir) { return ConveyorState{std::move(id), tx, tz, dir}; }

struct Segments : VisualScene {
  explicit Segments(std::vector<ConveyorState> belts = {})
      : VisualScene(with(std::move(belts)), ecs::system<sync_conveyors>()) {
    // Lays the given belts at once, so tests can take their root entities straight away.
    frame();
  }
  // Static because it is called for the base class's argument, before this object's own part
  // exists.
  static GameState with(std::vector<ConveyorState> belts) {
    GameState s = new_game(20261221);
    s.conveyors = std::move(belts);
    return s;
  }
  ecs::Entity root(std::string_view id) { return single(fmt::format("Conveyor:{}", id)); }
};

TEST(ConveyorSegments, ALaidTileGetsOneModelOfEighteenEntities) {
  Segments d;
  EXPECT_EQ(d.count<ConveyorVisual>(), 0u);
  // Counted before the tile is laid, so the difference below is the new model alone, whatever else
  // the scene holds.
  const std::size_t before = d.world().entity_count();
  d.state().conveyors.push_back(belt("c1", 2, -3, Dir::east));
  d.frame();
  const ecs::Entity root = d.root("c1");
  ASSERT_FALSE(root.is_null());
  // One root, nine children and two arms on each of the four chevron pivots: 1 + 9 + 8 = 18.
  EXPECT_EQ(d.tree_size(root), 18u);
  EXPECT_EQ(d.world().entity_count(), before + 18);
  EXPECT_FALSE(d.world().get<render::Mesh3d>(root)) << "the root only holds the parts";
  const ConveyorVisual& v = d.get<ConveyorVisual>(root);
  EXPECT_EQ(std::tie(v.id, v.tx, v.tz, v.dir), std::make_tuple(std::string("c1"), 2, -3, Dir::east));
  // The centre of tile (2, −3) is (2.5, −2.5); the root stands 0.035 above the ground there.
  const float h = ground_height(d.state(), 2.5f, -2.5f);
  EXPECT_EQ(d.transform(root).translation, glm::vec3(2.5f, h + 0.035f, -2.5f));

  const Mats& m = d.mats();
  const Meshes3d& me = d.meshes();
  const std::vector<ecs::Entity> parts = d.children(root);
  ASSERT_EQ(parts.size(), 9u);
  struct Row {
    const render::Mesh* mesh;
    const render::Material* material;
    glm::vec3 at, scale;
  };
  // The first five children in spawn order: the bed, the two side rails and the two end rollers.
  // In the model's own frame the belt runs along X, so the rails sit at ±z and the rollers at ±x.
  // Reordering the children breaks this table and the pivot indices after it.
  const Row rows[] = {
      {me.cube.get(), m.gunmetal.get(), {0, 0, 0}, {0.86f, 0.07f, 0.86f}},
      {me.cube.get(), m.light_steel.get(), {0, 0.055f, -0.405f}, {0.88f, 0.085f, 0.05f}},
      {me.cube.get(), m.light_steel.get(), {0, 0.055f, 0.405f}, {0.88f, 0.085f, 0.05f}},
      {me.cylinder.get(), m.light_steel.get(), {-0.41f, 0.045f, 0}, {0.07f, 0.78f, 0.07f}},
      {me.cylinder.get(), m.light_steel.get(), {0.41f, 0.045f, 0}, {0.07f, 0.78f, 0.07f}},
  };
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(d.mesh(parts[i]), rows[i].mesh) << i;
    EXPECT_EQ(d.material(parts[i]), rows[i].material) << i;
    EXPECT_EQ(d.transform(parts[i]).translation, rows[i].at) << i;
    EXPECT_EQ(d.transform(parts[i]).scale, rows[i].scale) << i;
  }
  // The rollers lie across the belt: x, y, z, w = 0.70710677, 0, 0, 0.70710677.
  const glm::quat roller = d.transform(parts[3]).rotation;
  // A quarter turn about X, with sin 45° = cos 45° = 0.7071, lays the cylinder's long Y axis along
  // Z.
  EXPECT_NEAR(roller.x, 0.70710677f, 1e-7f);
  EXPECT_NEAR(roller.w, 0.70710677f, 1e-7f);
  // The pivots come after the five fixed parts. They carry no mesh of their own, so moving one
  // moves both arms of its arrowhead.
  for (std::size_t i = 0; i < 4; ++i) {
    const ecs::Entity pivot = parts[5 + i];
    const BeltChevron& c = d.get<BeltChevron>(pivot);
    EXPECT_EQ(std::tie(c.conveyor, c.index), std::make_tuple(std::string("c1"), std::uint64_t{i}));
    EXPECT_FALSE(d.world().get<render::Mesh3d>(pivot));
    // All four pivots sit at x = 0 because only the segment system runs here; spreading and
    // scrolling them is left to the item system.
    EXPECT_EQ(d.transform(pivot).translation, glm::vec3(0, 0.075f, 0));
    const std::vector<ecs::Entity> arms = d.children(pivot);
    ASSERT_EQ(arms.size(), 2u);
    // Arm 0 lies at −z and arm 1 at +z. glm gives the angle without a sign, so it is multiplied by
    // the axis's y to recover which way the arm turns.
    for (std::size_t a = 0; a < 2; ++a) {
      EXPECT_EQ(d.material(arms[a]), m.lamp_ember.get());
      EXPECT_EQ(d.transform(arms[a]).translation, glm::vec3(0, 0, a == 0 ? -0.1f : 0.1f));
      EXPECT_EQ(d.transform(arms[a]).scale, glm::vec3(0.3f, 0.028f, 0.07f));
      // The arm at z turns by +0.72 when z > 0, by −0.72 otherwise: the arrowhead points to +X.
      EXPECT_NEAR(glm::angle(d.transform(arms[a]).rotation) * glm::axis(d.transform(arms[a]).rotation).y,
                  a == 0 ? -0.72f : 0.72f, 1e-6f);
    }
  }
}

TEST(ConveyorSegments, EachDirectionCarriesTowardsTheTileAhead) {
  const std::pair<Dir, glm::vec3> cases[] = {
      {Dir::north, {0, 0, -1}}, {Dir::east, {1, 0, 0}}, {Dir::south, {0, 0, 1}}, {Dir::west, {-1, 0, 0}}};
  for (const auto& [dir, step] : cases) {
    Segments d({belt("c1", -5, 4, dir)});
    d.frame();
    const ecs::Entity root = d.root("c1");
    const ecs::GlobalTransform& g = d.get<ecs::GlobalTransform>(root);
    // Subtracting the root's position leaves only where the model's +X points in the world, which
    // is the way the belt carries.
    const glm::vec3 along = g.transform_point({1, 0, 0}) - g.translation();
    EXPECT_NEAR(along.x, step.x, 1e-6f) << static_cast<int>(dir);
    EXPECT_NEAR(along.z, step.z, 1e-6f) << static_cast<int>(dir);
    EXPECT_NEAR(along.y, 0.0f, 1e-6f);
  }
}

TEST(ConveyorSegments, FollowTheTilesByIdTileAndDirection) {
  Segments d({belt("c1", 0, -6, Dir::north), belt("c2", 1, -6, Dir::east)});
  const std::size_t entities = d.world().entity_count();
  // Kept to tell a segment left alone from one rebuilt under the same id.
  const ecs::Entity c1 = d.root("c1"), c2 = d.root("c2");
  d.frame();
  EXPECT_EQ(d.root("c1"), c1) << "nothing changes while the tiles stay";

  // Turned: rebuilt in the same frame, pointing the new way.
  d.state().conveyors[0].dir = Dir::west;
  d.frame();
  // A turned tile is not rotated in place: its old root dies and a new one takes the id. The
  // unchanged entity count below shows that no old part stays behind.
  EXPECT_FALSE(d.world().alive(c1));
  ASSERT_FALSE(d.root("c1").is_null());
  EXPECT_EQ(d.get<ConveyorVisual>(d.root("c1")).dir, Dir::west);
  EXPECT_EQ(d.world().entity_count(), entities);

  // Removed: the root goes with all its descendants.
  d.state().conveyors.erase(d.state().conveyors.begin() + 1);
  d.frame();
  EXPECT_FALSE(d.world().alive(c2));
  EXPECT_EQ(d.world().entity_count(), entities - 18);
  // Only the four chevrons of the remaining belt are left.
  EXPECT_EQ(d.count<BeltChevron>(), 4u);
}

TEST(ConveyorSegments, ALoadShowsNoSegmentForOneFrame) {
  Segments d({belt("c1", 0, -6, Dir::north), belt("c2", 1, -6, Dir::east)});
  // Writing another generation stands for a load; the conveyor list itself stays the same.
  d.world().resource<WorldReset>()->generation = 3;
  // This frame only clears. The unchanged belts come back in the next one, with 2 × 4 chevrons.
  d.frame();
  EXPECT_EQ(d.count<ConveyorVisual>(), 0u);
  EXPECT_EQ(d.count<BeltChevron>(), 0u);
  d.frame();
  EXPECT_EQ(d.count<ConveyorVisual>(), 2u);
  EXPECT_EQ(d.count<BeltChevron>(), 8u);
}

TEST(ConveyorSegments, StayWhereTheyWereBuiltWhenTheGroundIsDug) {
  Segments d({belt("c1", 3, -2, Dir::south)});
  // Copied by value, so the last check compares with the place before the dig.
  const glm::vec3 at = d.transform(d.root("c1")).translation;
  const i32 cx = 3 * 6 + 3, cz = -2 * 6 + 3;  // the voxel column under the tile centre
  const i32 top = *top_solid_row(d.state(), cx, cz);
  for (i32 y = top; y > top - 4; --y) set_voxel(d.state(), cx, y, cz, BlockKind::air);
  // Guards the test: if the four dug voxels had not lowered the ground, an unmoved segment would
  // prove nothing.
  ASSERT_LT(ground_height(d.state(), 3.5f, -1.5f), at.y - 0.5f);
  d.frame();
  EXPECT_EQ(d.transform(d.root("c1")).translation, at);
}

}  // namespace
}  // namespace korvan::app
