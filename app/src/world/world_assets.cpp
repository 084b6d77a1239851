/*
 * Builds the shared meshes and materials of the 3D world at start-up, has the backdrop spawned
 * from them, then hands both sets to the world as resources. Material looks are written as chained
 * table rows; each row pairs a look with the Mats field that receives its handle, and one loop per
 * table turns rows into store materials. Item materials come from the content table instead and
 * are created between the two tables. The backdrop needs finished meshes and materials, and the
 * resources are inserted last because that moves the local sets away.
 */
#include "world/world_assets.h"

#include <vector>

#include "content/content.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "render/primitives.h"
#include "shared/resources.h"
#include "theme/colors.h"
#include "world/asset_store.h"
#include "world/backdrop.h"

namespace korvan::app {
namespace {

using render::MaterialDesc;

// One row of the material table, written the way the look is described: the base colour first
// (sRGB or linear), then whatever differs from the standard material.
struct Look {
  // Whatever no setter touches keeps the default of MaterialDesc, so a row without refl, for
  // instance, has the standard reflectance.
  MaterialDesc desc;

  // Like every setter here, returns the Look itself so that calls can be chained on a temporary.
  // The reference is good only until the end of the full expression: table rows and glow() copy
  // the Look in time, but a stored reference would dangle. The three numbers are taken as given,
  // with no sRGB conversion and no upper limit; the tables go beyond 3.
  Look& emissive(float r, float g, float b) {
    desc.emissive = {r, g, b};
    return *this;
  }
  Look& rough(float v) {
    desc.roughness = v;
    return *this;
  }
  Look& metal(float v) {
    desc.metallic = v;
    return *this;
  }
  Look& refl(float v) {
    desc.reflectance = v;
    return *this;
  }
  // Opacity and the blend flag are set together, so a row can't give one and forget the other.
  // This overwrites the alpha that came with the base colour and leaves r, g and b alone.
  Look& blend(float alpha) {
    desc.base_color.a = alpha;
    desc.blend = true;
    return *this;
  }
  Look& unlit() {
    desc.unlit = true;
    return *this;
  }
  Look& no_fog() {
    desc.fog = false;
    return *this;
  }
  Look& no_cull() {
    desc.double_sided = true;
    return *this;
  }
  // The mesh's vertex colours carry the look (terrain, sky, stars).
  Look& vertex_colors() {
    // The rows that use this start from a white base colour, which is neutral wherever the two
    // colours are multiplied.
    desc.vertex_color = true;
    return *this;
  }
};

// For colours picked by eye: an sRGB channel of 0.5 is about 0.214 in linear light, so moving a
// row between srgb and lin with the same numbers changes its look.
Look srgb(float r, float g, float b) { return {MaterialDesc{.base_color = render::srgb(r, g, b)}}; }
// Takes the channels as linear light, so they may exceed 1: the sun is glow(9, 7, 4.2), with its
// brightness in the base colour and no emissive set.
Look lin(float r, float g, float b) { return {MaterialDesc{.base_color = render::linear(r, g, b)}}; }
// The unlit glowing colours of sparks and lamps.
Look glow(float r, float g, float b) { return lin(r, g, b).unlit().no_fog(); }

// Ties a look to its destination. The pointer to member lets a single loop fill differently named
// fields through mats.*row.field.
struct MaterialRow {
  render::MaterialHandle Mats::*field;
  // Held by value: the temporary that the setters were chained on is gone once the table is built.
  Look look;
};

// The named materials before the item materials, in creation order.
std::vector<MaterialRow> scene_rows() {
  // A Mats field that has no row keeps its starting value without any message, and of two rows for
  // one field the later wins. The animation tests expect furnace_glow, coil_glow and core_glow to
  // keep the emissive proportions given here: 7.463, 2.399, 0.586 at t = 1.25 is 2.8, 0.9, 0.22
  // times about 2.665. Check them when changing those triples.
  return {
      {&Mats::terrain, lin(1, 1, 1).rough(0.94f).metal(0).refl(0.22f).vertex_colors()},
      {&Mats::water, srgb(0.05f, 0.34f, 0.45f)
                         .blend(0.84f)
                         .emissive(0.006f, 0.04f, 0.06f)
                         .rough(0.07f)
                         .metal(0.18f)
                         .refl(0.6f)
                         .no_cull()},
      {&Mats::sky, lin(1, 1, 1).unlit().no_fog().no_cull().vertex_colors()},
      {&Mats::stars, lin(1, 1, 1).unlit().no_fog().no_cull().vertex_colors()},
      {&Mats::sun, glow(9, 7, 4.2f)},
      {&Mats::sun_halo, lin(1, 0.52f, 0.25f).blend(0.16f).unlit().no_fog().no_cull()},
      {&Mats::far_planet, srgb(0.36f, 0.29f, 0.6f).emissive(0.012f, 0.01f, 0.03f).rough(0.86f).metal(0).no_fog()},
      {&Mats::far_planet_band, srgb(0.78f, 0.62f, 0.52f).blend(0.36f).rough(0.8f).metal(0).no_fog().no_cull()},
      {&Mats::planet_ring,
       srgb(0.7f, 0.63f, 0.88f).blend(0.62f).emissive(0.05f, 0.04f, 0.1f).rough(0.7f).metal(0.1f).no_fog().no_cull()},
      {&Mats::suit_white, srgb(0.9f, 0.92f, 0.95f).rough(0.52f).metal(0.05f)},
      {&Mats::suit_grey, srgb(0.5f, 0.56f, 0.66f).rough(0.6f).metal(0.2f)},
      {&Mats::suit_orange, srgb(0.98f, 0.44f, 0.13f).emissive(0.045f, 0.012f, 0).rough(0.4f).metal(0.1f)},
      {&Mats::suit_dark, srgb(0.075f, 0.095f, 0.13f).rough(0.48f).metal(0.45f)},
      {&Mats::suit_metal, srgb(0.42f, 0.5f, 0.58f).rough(0.28f).metal(0.85f)},
      {&Mats::visor, srgb(0.015f, 0.07f, 0.12f).emissive(0.008f, 0.05f, 0.085f).rough(0.07f).metal(0.7f).refl(0.85f)},
      {&Mats::suit_glow, srgb(0.05f, 0.08f, 0.09f).emissive(0.35f, 2.6f, 3.1f).rough(0.3f).metal(0)},
      {&Mats::rock, srgb(0.21f, 0.225f, 0.29f).rough(0.86f).metal(0.08f)},
      {&Mats::crystal_iron_ore, srgb(1, 0.36f, 0.2f).emissive(2.5f, 0.62f, 0.24f).rough(0.2f).metal(0.1f)},
      {&Mats::crystal_copper_ore, srgb(0.13f, 0.78f, 0.72f).emissive(0.14f, 1.75f, 1.55f).rough(0.2f).metal(0.1f)},
      {&Mats::crystal_coal, srgb(0.47f, 0.36f, 0.95f).emissive(0.55f, 0.34f, 2.2f).rough(0.2f).metal(0.1f)},
      {&Mats::crystal_stone, srgb(0.62f, 0.72f, 0.86f).emissive(0.28f, 0.42f, 0.62f).rough(0.2f).metal(0.1f)},
      {&Mats::dark_metal, srgb(0.095f, 0.115f, 0.16f).rough(0.42f).metal(0.75f)},
      {&Mats::steel, srgb(0.29f, 0.36f, 0.46f).rough(0.34f).metal(0.8f)},
      {&Mats::accent_orange, srgb(0.95f, 0.42f, 0.12f).emissive(0.035f, 0.01f, 0).rough(0.4f).metal(0.35f)},
      {&Mats::furnace_shell, srgb(0.35f, 0.23f, 0.22f).rough(0.62f).metal(0.4f)},
      {&Mats::copper_metal, srgb(0.68f, 0.35f, 0.16f).rough(0.38f).metal(0.6f)},
      {&Mats::coil_glow, srgb(0.32f, 0.13f, 0.04f).emissive(2.6f, 0.9f, 0.28f).rough(0.3f).metal(0)},
      {&Mats::core_glow, srgb(0.55f, 0.34f, 0.12f).emissive(3, 1.95f, 0.8f).rough(0.2f).metal(0)},
      {&Mats::furnace_glow, srgb(0.34f, 0.11f, 0.035f).emissive(2.8f, 0.9f, 0.22f).rough(0.3f).metal(0)},
      {&Mats::cyan_glow, srgb(0.03f, 0.1f, 0.1f).emissive(0.16f, 1.7f, 1.9f).rough(0.3f).metal(0)},
      {&Mats::ingot_iron, srgb(0.83f, 0.87f, 0.93f).emissive(0.24f, 0.19f, 0.13f).rough(0.24f).metal(0.9f)},
      {&Mats::ingot_copper, srgb(1, 0.58f, 0.22f).emissive(0.5f, 0.2f, 0.045f).rough(0.24f).metal(0.9f)},
      {&Mats::building_ghost,
       srgb(0.24f, 1, 0.58f).blend(0.36f).emissive(0.2f, 1.2f, 0.55f).unlit().no_fog().no_cull()},
      {&Mats::haze_cyan, srgb(0.55f, 0.95f, 1).blend(0.13f).unlit().no_fog().no_cull()},
      {&Mats::lamp_cyan, glow(0.55f, 2.5f, 3.1f)},
      {&Mats::block_ghost, srgb(0.22f, 1, 0.55f).blend(0.32f).unlit().no_fog().no_cull()},
      {&Mats::block_ghost_edge, lin(0.45f, 2.5f, 1.15f).blend(0.95f).unlit().no_fog()},
      {&Mats::spark_iron_ore, glow(2.6f, 0.95f, 0.34f)},
      {&Mats::spark_copper_ore, glow(0.35f, 2.1f, 1.9f)},
      {&Mats::spark_coal, glow(1.1f, 0.7f, 2.7f)},
      {&Mats::spark_stone, glow(0.62f, 0.74f, 0.9f)},
      {&Mats::lamp_orange, glow(3.4f, 1.6f, 0.5f)},
      {&Mats::lamp_green, glow(0.6f, 2.6f, 1.3f)},
      {&Mats::spark_ingot, glow(3.2f, 2.3f, 0.85f)},
      {&Mats::lamp_teal, glow(0.35f, 1.9f, 2.1f)},
      {&Mats::lamp_amber, glow(2.2f, 1.2f, 0.45f)},
      {&Mats::spark_soil, glow(1.35f, 0.72f, 0.34f)},
      {&Mats::lamp_lime, glow(0.45f, 1.9f, 0.6f)},
  };
}

// The named materials after the item materials, in creation order.
std::vector<MaterialRow> building_rows() {
  // Rows with near-equal looks stay separate materials, since a change to a shared material shows
  // on every part that uses it: pad_metal has gunmetal's base colour but is rougher (0.55 against
  // 0.44) and less metallic.
  return {
      {&Mats::gunmetal, srgb(0.1f, 0.12f, 0.16f).rough(0.44f).metal(0.72f)},
      {&Mats::light_steel, srgb(0.4f, 0.46f, 0.55f).rough(0.34f).metal(0.82f)},
      {&Mats::lamp_ember, glow(2.7f, 1.15f, 0.42f)},
      {&Mats::conveyor_ghost, srgb(0.25f, 1, 0.6f).blend(0.42f).unlit().no_fog().no_cull()},
      {&Mats::conveyor_ghost_edge, glow(0.45f, 2.2f, 1.1f)},
      {&Mats::conveyor_ghost_arrow, glow(2.8f, 1.55f, 0.6f)},
      {&Mats::amber_glow, srgb(0.85f, 0.52f, 0.16f).emissive(3, 1.5f, 0.35f).rough(0.35f).metal(0)},
      {&Mats::screen_glow, srgb(0.65f, 0.85f, 0.9f).emissive(1.2f, 2.2f, 2.4f).rough(0.3f).metal(0)},
      {&Mats::teal_glow, srgb(0.2f, 0.7f, 0.75f).emissive(0.4f, 2.2f, 2.4f).rough(0.5f).metal(0)},
      {&Mats::lamp_gold, glow(2.2f, 1.35f, 0.45f)},
      {&Mats::spark_iron_plate, glow(0.55f, 1.35f, 2.4f)},
      {&Mats::spark_copper_wire, glow(2.4f, 1.9f, 0.55f)},
      {&Mats::spark_gear, glow(2.1f, 1.25f, 0.5f)},
      {&Mats::spark_circuit, glow(0.5f, 2.2f, 1)},
      {&Mats::dust, srgb(0.72f, 0.64f, 0.5f).blend(0.55f).unlit().no_fog()},
      {&Mats::smoke, srgb(0.42f, 0.47f, 0.54f).blend(0.34f).unlit().no_fog()},
      {&Mats::lab_globe, srgb(0.1f, 0.3f, 0.42f).emissive(0.06f, 0.5f, 0.7f).rough(0.22f).metal(0.15f)},
      {&Mats::lab_trim, srgb(0.55f, 0.75f, 0.85f).emissive(0.2f, 0.7f, 0.9f).rough(0.3f).metal(0.6f)},
      {&Mats::pad_metal, srgb(0.1f, 0.12f, 0.16f).rough(0.55f).metal(0.45f)},
      {&Mats::pad_light, srgb(0.8f, 0.5f, 0.15f).emissive(2.6f, 1.4f, 0.3f).rough(0.5f).metal(0)},
      {&Mats::rocket_white, srgb(0.86f, 0.88f, 0.92f).rough(0.35f).metal(0.35f)},
      {&Mats::rocket_orange, srgb(0.95f, 0.42f, 0.16f).rough(0.4f).metal(0.2f)},
      {&Mats::gold_foil, srgb(0.9f, 0.72f, 0.35f).emissive(0.5f, 0.35f, 0.08f).rough(0.3f).metal(0.7f)},
      {&Mats::solar_panel, srgb(0.12f, 0.35f, 0.85f).emissive(0.08f, 0.25f, 0.8f).rough(0.3f).metal(0.3f)},
      {&Mats::flame, srgb(1, 0.65f, 0.25f).emissive(3, 1.4f, 0.4f).unlit().no_fog()},
  };
}

// The item displays: the content table's colour, glowing faintly in its own hue.
MaterialDesc item_look(ResourceId id) {
  const ui::Color c = parse_hex_color(item_def(id).color);
  // The table's colour is sRGB and is converted before the glow is derived from it. Alpha is fixed
  // at 1, so an alpha in the table has no effect.
  const render::float4 linear = render::srgb(c.r, c.g, c.b, 1.0f);
  // Scaling all three linear channels by the same 0.45 keeps the hue: a table channel of 0.5
  // becomes about 0.214 linear and glows at about 0.096.
  return MaterialDesc{.base_color = linear,
                      .emissive = {0.45f * linear.r, 0.45f * linear.g, 0.45f * linear.b},
                      .roughness = 0.42f,
                      .metallic = 0.15f};
}

// Unit sphere from an icosphere, or from a UV sphere if the icosphere can't be made. Both have
// radius 1, so scales applied to the mesh hold either way; sectors and stacks matter only for the
// fallback.
render::MeshData ico_or_uv(int subdivisions, int sectors, int stacks) {
  if (auto m = render::icosphere(1.0f, subdivisions)) return std::move(*m);
  return render::uv_sphere(1.0f, sectors, stacks);
}

// Each shape goes to the store as a function, so no geometry is computed by the call's arguments
// themselves. Sizes are baked in here, and entities that scale a mesh depend on them.
Meshes3d build_meshes(const AssetStore& store) {
  Meshes3d m;
  m.cube = store.mesh([] { return render::cuboid(0.5f, 0.5f, 0.5f); }, "cube");
  m.sphere = store.mesh([] { return render::uv_sphere(1.0f, 24, 16); }, "sphere");
  m.sphere_fine = store.mesh([] { return render::uv_sphere(1.0f, 40, 24); }, "sphere_fine");
  // One subdivision here and none in the coarse variant; the fallbacks step down likewise, from 10
  // by 7 to 6 by 4.
  m.ico_sphere = store.mesh([] { return ico_or_uv(1, 10, 7); }, "ico_sphere");
  m.ico_sphere_coarse = store.mesh([] { return ico_or_uv(0, 6, 4); }, "ico_sphere_coarse");
  m.cylinder = store.mesh([] { return render::cylinder(1.0f, 1.0f, 32, 1); }, "cylinder");
  m.cone = store.mesh([] { return render::cone(1.0f, 1.0f, 32); }, "cone");
  m.torus = store.mesh([] { return render::torus(0.82f, 1.0f, 24, 32); }, "torus");
  m.plane = store.mesh([] { return render::plane(500.0f, 500.0f); }, "plane");
  m.capsule_small = store.mesh([] { return render::capsule(0.105f, 0.21f, 32, 16); }, "capsule_small");
  m.capsule = store.mesh([] { return render::capsule(0.135f, 0.28f, 32, 16); }, "capsule");
  return m;
}

// The order of the three loops is the creation order of the materials.
Mats build_materials(const AssetStore& store) {
  Mats mats;
  for (const MaterialRow& row : scene_rows()) mats.*row.field = store.material(row.look.desc);
  // The slot is the resource's enum value, not its place in kAllResources, so readers index items
  // by casting the id.
  for (ResourceId id : kAllResources) mats.items[static_cast<u8>(id)] = store.material(item_look(id));
  for (const MaterialRow& row : building_rows()) mats.*row.field = store.material(row.look.desc);
  // The sun's two halo layers get materials of their own when the sun is spawned; until then both
  // stand in as sun_halo.
  mats.sun_halo_inner = mats.sun_halo;
  mats.sun_halo_outer = mats.sun_halo;
  return mats;
}

}  // namespace

// Without Game it warns and returns before anything is spawned, leaving both Meshes3d and Mats
// uninserted; systems that need them can't count on their presence then.
void setup_world(ecs::World& world) {
  const Game* game = world.resource<Game>();
  if (!game) {
    world.warn("system setup_world skipped: resource Game is missing");
    return;
  }
  const render::RenderContext* ctx = world.resource<render::RenderContext>();
  // A missing RenderContext is treated like one whose renderer is null, so set-up carries on in
  // both cases.
  const AssetStore store{ctx ? ctx->renderer : nullptr};
  Meshes3d meshes = build_meshes(store);
  Mats mats = build_materials(store);
  // Has to come before the inserts, which empty meshes and mats by moving from them. The game
  // state is passed along from the Game resource checked above.
  spawn_backdrop(world, store, meshes, mats, game->state);
  world.insert_resource(std::move(meshes));
  world.insert_resource(std::move(mats));
}

}  // namespace korvan::app
