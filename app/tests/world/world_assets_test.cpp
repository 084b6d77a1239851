// The shared meshes and materials, built on a renderer without a GPU, and the colour texts of the
// content tables.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/new_game.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "render/renderer.h"
#include "shared/resources.h"
#include "world/backdrop.h"
#include "world/world_assets.h"

namespace korvan::app {
namespace {

using render::MaterialDesc;
using render::MaterialHandle;

// Each test gets its own renderer and app. SetUp runs setup_world once as a start-up system, and
// the tests then read the Mats and Meshes3d resources it left in the world and compare them with
// the renderer's own counts.
class WorldAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    renderer = render::Renderer::create(render::RenderConfig{.noop_backend = true}, &error);
    ASSERT_TRUE(renderer) << error;
    app.world().insert_resource(render::RenderContext{renderer.get()});
    // The game has to be in the world before the start-up run: without it setup_world leaves
    // neither resource behind, and the two checks at the end of SetUp would fail.
    app.world().insert_resource(Game{new_game(20261221)});
    app.add_startup(ecs::system<setup_world>());
    app.run_startup();
    // A fatal failure in SetUp makes gtest skip the test body, so mats() and meshes() can
    // dereference the resource pointers without checking them again.
    ASSERT_TRUE(app.world().has_resource<Mats>());
    ASSERT_TRUE(app.world().has_resource<Meshes3d>());
  }
  void TearDown() override {
    // The handles must go before the renderer that made them.
    app.world().remove_resource<Mats>();
    app.world().remove_resource<Meshes3d>();
  }
  // The reference is good only while the resource is in the world. A test that removes Mats must
  // first copy out the handles it still needs.
  const Mats& mats() { return *app.world().resource<Mats>(); }
  const Meshes3d& meshes() { return *app.world().resource<Meshes3d>(); }

  // Declared before app, so destroyed after it, as members go in reverse order. The backdrop's
  // entities still hold material handles once TearDown has removed the two resources, and those
  // handles die with app.
  std::unique_ptr<render::Renderer> renderer;
  ecs::App app;
};

// Pairs a pointer to member with its name, so one loop can visit the fields of any Mats object and
// a failure can still say which field it was.
struct NamedMaterial {
  const char* name;
  MaterialHandle Mats::*field;
};

// Builds the text and the member pointer from the same token, so the two cannot drift apart, and a
// field renamed in Mats stops the compile here.
#define KORVAN_MAT(f) \
  NamedMaterial { #f, &Mats::f }
// These 75 fields and the 11 entries of Mats::items make the 86 materials counted below. A new
// material field needs a line here and a higher number in the count checks.
const std::vector<NamedMaterial> kNamed = {
    KORVAN_MAT(terrain),
    KORVAN_MAT(water),
    KORVAN_MAT(sky),
    KORVAN_MAT(stars),
    KORVAN_MAT(sun),
    KORVAN_MAT(sun_halo),
    KORVAN_MAT(far_planet),
    KORVAN_MAT(far_planet_band),
    KORVAN_MAT(planet_ring),
    KORVAN_MAT(suit_white),
    KORVAN_MAT(suit_grey),
    KORVAN_MAT(suit_orange),
    KORVAN_MAT(suit_dark),
    KORVAN_MAT(suit_metal),
    KORVAN_MAT(visor),
    KORVAN_MAT(suit_glow),
    KORVAN_MAT(rock),
    KORVAN_MAT(crystal_iron_ore),
    KORVAN_MAT(crystal_copper_ore),
    KORVAN_MAT(crystal_coal),
    KORVAN_MAT(crystal_stone),
    KORVAN_MAT(dark_metal),
    KORVAN_MAT(steel),
    KORVAN_MAT(accent_orange),
    KORVAN_MAT(furnace_shell),
    KORVAN_MAT(copper_metal),
    KORVAN_MAT(coil_glow),
    KORVAN_MAT(core_glow),
    KORVAN_MAT(furnace_glow),
    KORVAN_MAT(cyan_glow),
    KORVAN_MAT(ingot_iron),
    KORVAN_MAT(ingot_copper),
    KORVAN_MAT(building_ghost),
    KORVAN_MAT(haze_cyan),
    KORVAN_MAT(lamp_cyan),
    KORVAN_MAT(block_ghost),
    KORVAN_MAT(block_ghost_edge),
    KORVAN_MAT(spark_iron_ore),
    KORVAN_MAT(spark_copper_ore),
    KORVAN_MAT(spark_coal),
    KORVAN_MAT(spark_stone),
    KORVAN_MAT(dust),
    KORVAN_MAT(smoke),
    KORVAN_MAT(lamp_orange),
    KORVAN_MAT(lamp_green),
    KORVAN_MAT(spark_ingot),
    KORVAN_MAT(lamp_teal),
    KORVAN_MAT(lamp_amber),
    KORVAN_MAT(spark_soil),
    KORVAN_MAT(lamp_lime),
    KORVAN_MAT(gunmetal),
    KORVAN_MAT(light_steel),
    KORVAN_MAT(lamp_ember),
    KORVAN_MAT(conveyor_ghost),
    KORVAN_MAT(conveyor_ghost_edge),
    KORVAN_MAT(conveyor_ghost_arrow),
    KORVAN_MAT(amber_glow),
    KORVAN_MAT(screen_glow),
    KORVAN_MAT(teal_glow),
    KORVAN_MAT(lamp_gold),
    KORVAN_MAT(spark_iron_plate),
    KORVAN_MAT(spark_copper_wire),
    KORVAN_MAT(spark_gear),
    KORVAN_MAT(spark_circuit),
    KORVAN_MAT(lab_globe),
    KORVAN_MAT(lab_trim),
    KORVAN_MAT(pad_metal),
    KORVAN_MAT(pad_light),
    KORVAN_MAT(rocket_white),
    KORVAN_MAT(rocket_orange),
    KORVAN_MAT(gold_foil),
    KORVAN_MAT(solar_panel),
    KORVAN_MAT(flame),
    KORVAN_MAT(sun_halo_inner),
    KORVAN_MAT(sun_halo_outer),
};
#undef KORVAN_MAT

// The same pairing for the meshes, used both to prove the handles set with a renderer and to prove
// them empty without one.
const std::vector<std::pair<const char*, render::MeshHandle Meshes3d::*>> kMeshes = {
    {"cube", &Meshes3d::cube},
    {"sphere", &Meshes3d::sphere},
    {"sphere_fine", &Meshes3d::sphere_fine},
    {"ico_sphere", &Meshes3d::ico_sphere},
    {"ico_sphere_coarse", &Meshes3d::ico_sphere_coarse},
    {"cylinder", &Meshes3d::cylinder},
    {"cone", &Meshes3d::cone},
    {"torus", &Meshes3d::torus},
    {"plane", &Meshes3d::plane},
    {"capsule_small", &Meshes3d::capsule_small},
    {"capsule", &Meshes3d::capsule},
};

render::float4 srgb_in_linear(float r, float g, float b, float a = 1.0f) {
  return {render::srgb_to_linear(r), render::srgb_to_linear(g), render::srgb_to_linear(b), a};
}

// Compares field by field without stopping, so one run reports each difference. Fields a caller
// leaves out of want hold MaterialDesc's defaults and are checked against those, so an unexpected
// emissive or flag fails as well.
void expect_desc(const MaterialDesc& got, const MaterialDesc& want, const std::string& name) {
  SCOPED_TRACE(name);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(got.base_color[i], want.base_color[i]) << "base colour " << i;
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(got.emissive[i], want.emissive[i]) << "emissive " << i;
  EXPECT_FLOAT_EQ(got.roughness, want.roughness);
  EXPECT_FLOAT_EQ(got.metallic, want.metallic);
  EXPECT_FLOAT_EQ(got.reflectance, want.reflectance);
  EXPECT_EQ(got.unlit, want.unlit);
  EXPECT_EQ(got.blend, want.blend);
  EXPECT_EQ(got.vertex_color, want.vertex_color);
  EXPECT_EQ(got.double_sided, want.double_sided);
  EXPECT_EQ(got.fog, want.fog);
}

TEST_F(WorldAssets, EveryHandleIsSetAndEveryMaterialItsOwn) {
  ASSERT_EQ(kNamed.size(), 75u);
  std::set<const render::Material*> distinct;
  // The set holds addresses, so two fields sharing one material would bring its size below 75 + 11
  // = 86.
  for (const MaterialHandle& h : mats().items) {
    ASSERT_TRUE(h);
    distinct.insert(h.get());
  }
  for (const NamedMaterial& n : kNamed) {
    ASSERT_TRUE(mats().*n.field) << n.name;
    distinct.insert((mats().*n.field).get());
  }
  EXPECT_EQ(distinct.size(), 86u);
  // The renderer's count also covers materials that Mats does not reach, so one that is created
  // and held elsewhere shows up here even though the loops above cannot see it.
  EXPECT_EQ(renderer->materials().size(), 86u + 3) << "besides Mats only the two planet rings and the moon";

  std::set<const render::Mesh*> meshes_seen;
  for (const auto& [name, field] : kMeshes) {
    const render::MeshHandle& m = meshes().*field;
    ASSERT_TRUE(m) << name;
    EXPECT_FALSE(m->empty()) << name;
    meshes_seen.insert(m.get());
  }
  EXPECT_EQ(meshes_seen.size(), 11u);
  EXPECT_EQ(renderer->meshes().size(), 11u + 4) << "besides Meshes3d only the dome, the stars and two rings";
}

TEST_F(WorldAssets, MeshesHaveTheirSizes) {
  // Half extents along each axis. For the torus, 0.09 is the tube's radius and 1 the outer edge,
  // which puts the middle of the tube at 0.91. The small capsule's 0.315 is 0.21 + 0.105, the
  // larger one's 0.415 is 0.28 + 0.135.
  struct Case {
    render::MeshHandle Meshes3d::*field;
    float half_x, half_y, half_z;
  };
  // Unit primitives, scaled by the models; the capsules' half height is the half-length plus the radius.
  const Case cases[] = {
      {&Meshes3d::cube, 0.5f, 0.5f, 0.5f},
      {&Meshes3d::sphere, 1, 1, 1},
      {&Meshes3d::cylinder, 1, 0.5f, 1},
      {&Meshes3d::cone, 1, 0.5f, 1},
      {&Meshes3d::torus, 1, 0.09f, 1},
      {&Meshes3d::plane, 500, 0, 500},
      {&Meshes3d::capsule_small, 0.105f, 0.315f, 0.105f},
      {&Meshes3d::capsule, 0.135f, 0.415f, 0.135f},
  };
  for (const Case& c : cases) {
    // The parentheses are needed because -> binds tighter than .*; without them the arrow would be
    // applied to the member pointer.
    const filament::Box& box = (meshes().*c.field)->bounds();
    EXPECT_NEAR(box.halfExtent.x, c.half_x, 1e-4);
    EXPECT_NEAR(box.halfExtent.y, c.half_y, 1e-4);
    EXPECT_NEAR(box.halfExtent.z, c.half_z, 1e-4);
  }
  // The icosphere builder takes these subdivision counts, so neither falls back to a UV sphere: the
  // bare icosahedron has 20 faces, one subdivision 80.
  EXPECT_EQ(meshes().ico_sphere_coarse->index_count(), 20u * 3);
  EXPECT_EQ(meshes().ico_sphere->index_count(), 80u * 3);
}

TEST_F(WorldAssets, TableRowsFieldByField) {
  struct Row {
    const char* name;
    MaterialHandle Mats::*field;
    MaterialDesc want;
  };
  // Each row stands for a different mix of flags. What a row omits is expected at its default, so
  // lamp_cyan must also have default roughness and no blending.
  const Row rows[] = {
      // blended, no culling, with emissive and reflectance
      {"water",
       &Mats::water,
       {.base_color = srgb_in_linear(0.05f, 0.34f, 0.45f, 0.84f),
        .emissive = {0.006f, 0.04f, 0.06f},
        .roughness = 0.07f,
        .metallic = 0.18f,
        .reflectance = 0.6f,
        .blend = true,
        .double_sided = true}},
      // unlit, no fog, linear HDR colour
      {"lamp_cyan", &Mats::lamp_cyan, {.base_color = {0.55f, 2.5f, 3.1f, 1}, .unlit = true, .fog = false}},
      // lit with emissive
      {"crystal_iron_ore",
       &Mats::crystal_iron_ore,
       {.base_color = srgb_in_linear(1, 0.36f, 0.2f),
        .emissive = {2.5f, 0.62f, 0.24f},
        .roughness = 0.2f,
        .metallic = 0.1f}},
      // blended but culled, unlit, no fog
      {"dust",
       &Mats::dust,
       {.base_color = srgb_in_linear(0.72f, 0.64f, 0.5f, 0.55f), .unlit = true, .blend = true, .fog = false}},
      // vertex-coloured terrain
      {"terrain", &Mats::terrain, {.roughness = 0.94f, .reflectance = 0.22f, .vertex_color = true}},
      // blended linear colour with its own alpha, culled
      {"block_ghost_edge",
       &Mats::block_ghost_edge,
       {.base_color = {0.45f, 2.5f, 1.15f, 0.95f}, .unlit = true, .blend = true, .fog = false}},
  };
  for (const Row& r : rows) expect_desc((mats().*r.field)->desc(), r.want, r.name);
}

TEST_F(WorldAssets, ItemMaterialsFollowTheContentColours) {
  // Adding a resource stops the compile here, before the loop over eleven colours could leave the
  // new item unchecked.
  static_assert(std::tuple_size_v<decltype(Mats::items)> == 11);
  // "#ff8f6b" … "#67e8a2", in ResourceId order.
  const unsigned rgb[11][3] = {{0xff, 0x8f, 0x6b}, {0x3d, 0xdc, 0xcb}, {0xa9, 0x9b, 0xff}, {0xb9, 0xc5, 0xd9},
                               {0xe8, 0xee, 0xf8}, {0xff, 0xb2, 0x5c}, {0xc9, 0x9a, 0x6b}, {0x9c, 0xc9, 0xff},
                               {0xff, 0xd1, 0x66}, {0xd6, 0xa3, 0x5c}, {0x67, 0xe8, 0xa2}};
  for (std::size_t i = 0; i < 11; ++i) {
    const render::float4 lin = srgb_in_linear(rgb[i][0] / 255.0f, rgb[i][1] / 255.0f, rgb[i][2] / 255.0f);
    // The glow is 0.45 of the decoded colour, not of the sRGB one. For iron ore's green that is
    // 0.45 × 0.2747 = 0.1236; scaling 143/255 first and decoding afterwards would give about
    // 0.052.
    expect_desc(mats().items[i]->desc(),
                {.base_color = lin,
                 .emissive = {0.45f * lin.r, 0.45f * lin.g, 0.45f * lin.b},
                 .roughness = 0.42f,
                 .metallic = 0.15f},
                "item " + std::to_string(i));
  }
  // Iron ore pinned by hand: sRGB 143/255 decodes to 0.2746773, 107/255 to 0.1470273.
  const MaterialDesc& ore = mats().items[0]->desc();
  // The loop's expected values go through srgb_to_linear themselves, so in this test only these
  // literals would reveal a change in that function.
  EXPECT_FLOAT_EQ(ore.base_color.r, 1.0f);
  EXPECT_NEAR(ore.base_color.g, 0.2746773f, 1e-6);
  EXPECT_NEAR(ore.base_color.b, 0.1470273f, 1e-6);
  EXPECT_NEAR(ore.emissive.r, 0.45f, 1e-6);
  EXPECT_NEAR(ore.emissive.g, 0.45f * 0.2746773f, 1e-6);
  EXPECT_NEAR(ore.emissive.b, 0.45f * 0.1470273f, 1e-6);
}

TEST_F(WorldAssets, SunHaloLayersAreCopiesWithTheirOwnAlpha) {
  const Mats& m = mats();
  ASSERT_NE(m.sun_halo_inner.get(), m.sun_halo.get());
  ASSERT_NE(m.sun_halo_outer.get(), m.sun_halo.get());
  ASSERT_NE(m.sun_halo_inner.get(), m.sun_halo_outer.get());
  // One description serves all three layers with just the alpha replaced, so a layer that differs
  // from sun_halo in anything else fails.
  MaterialDesc want{
      .base_color = {1, 0.52f, 0.25f, 0.16f}, .unlit = true, .blend = true, .double_sided = true, .fog = false};
  expect_desc(m.sun_halo->desc(), want, "sun_halo");
  want.base_color.a = 0.088f;
  expect_desc(m.sun_halo_inner->desc(), want, "sun_halo_inner");
  want.base_color.a = 0.048f;
  expect_desc(m.sun_halo_outer->desc(), want, "sun_halo_outer");
}

TEST_F(WorldAssets, ItemMaterialPicksTheSparkOfEachKind) {
  const Mats& m = mats();
  // Indexed by the kind's number. Entries 4 and 5 are both spark_ingot, which is why eleven kinds
  // give ten distinct materials.
  const MaterialHandle Mats::*expected[11] = {
      &Mats::spark_iron_ore,    &Mats::spark_copper_ore, &Mats::spark_coal,    &Mats::spark_stone,
      &Mats::spark_ingot,       &Mats::spark_ingot,      &Mats::spark_soil,    &Mats::spark_iron_plate,
      &Mats::spark_copper_wire, &Mats::spark_gear,       &Mats::spark_circuit,
  };
  std::set<const render::Material*> distinct;
  for (u8 kind = 0; kind < 11; ++kind) {
    const MaterialHandle h = item_material(m, kind);
    // The cast makes the message show a number, as an eight-bit integer would be streamed as a
    // character.
    EXPECT_EQ(h.get(), (m.*expected[kind]).get()) << int(kind);
    for (const MaterialHandle& item : m.items) EXPECT_NE(h.get(), item.get()) << "items are not used";
    distinct.insert(h.get());
  }
  EXPECT_EQ(item_material(m, 4).get(), item_material(m, 5).get());
  EXPECT_EQ(distinct.size(), 10u) << "both ingots share one, the other nine have their own";
  // 11 is the first number past the table and 255 the largest a u8 can hold; kinds without a
  // material of their own fall back to dust.
  for (u8 outside : {u8{11}, u8{200}, u8{255}}) EXPECT_EQ(item_material(m, outside).get(), m.dust.get());
}

TEST_F(WorldAssets, ItemMaterialHandleKeepsTheMaterialAlone) {
  // Held by value, so this handle shares ownership and outlives the removal of Mats below.
  MaterialHandle spark = item_material(mats(), 3);
  const render::Material* raw = spark.get();
  app.world().remove_resource<Mats>();
  // The backdrop's entities hold their materials too.
  std::vector<ecs::Entity> shown;
  // The entities are gathered first and despawned afterwards, so the world does not change while
  // the query walks it.
  app.world().query<ecs::Entity, ecs::With<render::MeshMaterial3d>>().each([&](ecs::Entity e) { shown.push_back(e); });
  for (ecs::Entity e : shown) app.world().despawn(e);
  // Of the 86 + 3 materials only the one held by spark is still in use, so 88 are released. Any
  // other handle left alive would lower this number.
  EXPECT_EQ(renderer->materials().release_unused(), 85u + 3);
  EXPECT_EQ(renderer->materials().size(), 1u);
  ASSERT_EQ(spark.get(), raw);
  EXPECT_TRUE(spark->instance()) << "still a live material";
  expect_desc(spark->desc(), {.base_color = {0.62f, 0.74f, 0.9f, 1}, .unlit = true, .fog = false}, "spark_stone");
}

TEST(WorldAssetsHeadless, WithoutARendererBothResourcesHoldEmptyHandles) {
  for (bool with_context : {false, true}) {
    SCOPED_TRACE(with_context ? "context with a null renderer" : "no render context");
    ecs::World world;
    // A context holding a null renderer must behave just like a missing context, so both go
    // through the same checks.
    if (with_context) world.insert_resource(render::RenderContext{nullptr});
    world.insert_resource(Game{new_game(20261221)});
    setup_world(world);
    const Meshes3d* meshes = world.resource<Meshes3d>();
    const Mats* mats = world.resource<Mats>();
    ASSERT_TRUE(meshes);
    ASSERT_TRUE(mats);
    for (const auto& [name, field] : kMeshes) EXPECT_FALSE(meshes->*field) << name;
    for (const NamedMaterial& n : kNamed) EXPECT_FALSE(mats->*n.field) << n.name;
    for (const MaterialHandle& h : mats->items) EXPECT_FALSE(h);
    EXPECT_FALSE(item_material(*mats, 0));
    EXPECT_EQ(world.query<const Mote>().count(), 56u) << "the backdrop is spawned all the same";
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // template list.
    EXPECT_EQ((world.query<ecs::Entity, ecs::With<WaterPlane>>().count()), 1u);
  }
}

TEST(WorldAssetsHeadless, WithoutAGameNothingIsBuilt) {
  // The motes stand on the terrain, so the world needs the game first; the start-up chain makes it.
  ecs::World world;
  setup_world(world);
  EXPECT_FALSE(world.has_resource<Mats>());
  EXPECT_FALSE(world.has_resource<Meshes3d>());
  // Leaving early must also leave no entity behind, so the world stays empty rather than half
  // built.
  EXPECT_EQ(world.entity_count(), 0u);
}

}  // namespace
}  // namespace korvan::app
