/*
 * Brings the drawn belts into line with the conveyor list in the game state. update_belt_visuals
 * first rebuilds the id index, because chevrons, segments and item cubes all find their belt
 * through it. It then moves the chevrons, collects belt heights and sorts existing cubes into one
 * slot per item. The last loop fills those slots, reusing a cube where there is one and spawning
 * one where there isn't. The passes share BeltScratch, whose lists are all indexed by the conveyor
 * order of this one call, so their order matters.
 */
#include "factory/belt_items.h"

#include <cmath>
#include <limits>
#include <string_view>

#include <fmt/format.h>

#include "actors/turns.h"
#include "automation/conveyors.h"

namespace korvan::app {
namespace {

constexpr float kChevronTravel = 0.72f;  // metres a chevron runs along the belt each second
constexpr float kItemTravel = 0.86f;     // metres from an item's entry to its exit, the plate's length
constexpr float kItemSpin = 0.15f;       // rad/s, all items alike
constexpr float kItemStagger = 0.35f;    // rad further for each later item of a belt

// The parts of one belt were spawned together and mostly lie side by side in storage, so the answer for
// the previous id mostly serves the next.
class RecentLookup {
 public:
  explicit RecentLookup(const ConveyorIndex& index) : index_(index) {}
  std::optional<std::size_t> find(std::string_view id) {
    // asked_ tells a real cached answer from the initial state; without it, a first id equal to
    // the default last_ would return found_ without asking the index. Misses are cached as well as
    // hits.
    if (!asked_ || id != last_) {
      asked_ = true;
      // Held as a view, not a copy: the id's text must stay in place, and the index must not be
      // rebuilt, while this lookup is in use.
      last_ = id;
      found_ = index_.find(id);
    }
    return found_;
  }

 private:
  const ConveyorIndex& index_;
  bool asked_ = false;
  std::string_view last_;
  std::optional<std::size_t> found_;
};

void scroll_chevrons(float t, const ConveyorIndex& index,
                     const ecs::Query<const BeltChevron, ecs::Transform, ecs::Without<BeltItemVisual>>& chevrons) {
  RecentLookup lookup(index);
  chevrons.each([&](const BeltChevron& c, ecs::Transform& pivot) {
    // A chevron whose belt is no longer in the index is left where it was.
    if (lookup.find(c.conveyor)) pivot.translation = {chevron_x(t, c.index), kChevronLift, 0.0f};
  });
}

const render::MaterialHandle& item_look(const Mats& mats, ResourceId resource) {
  const auto code = static_cast<std::size_t>(resource);
  // A resource code beyond the material table gets the spark_stone material instead of reading out
  // of bounds.
  return code < mats.items.size() ? mats.items[code] : mats.spark_stone;
}

ecs::Transform item_transform(const ConveyorState& c, const BeltItem& item, std::size_t index, float belt_y, float t) {
  const auto [dx, dz] = dir_step(c.dir);
  // Offset from the tile's centre along the belt: progress 0 gives −0.43, 0.5 gives 0 and 1 gives
  // +0.43. Only the axis that dir_step makes non-zero is affected.
  const float s = (item.progress - 0.5f) * kItemTravel;
  const glm::vec3 at{static_cast<float>(c.tx) + 0.5f + static_cast<float>(dx) * s, belt_y + kItemLift,
                     static_cast<float>(c.tz) + 0.5f + static_cast<float>(dz) * s};
  return {at, turn_y(t * kItemSpin + static_cast<float>(index) * kItemStagger), glm::vec3(kItemSize)};
}

}  // namespace

float chevron_x(float t, std::uint64_t index) {
  // Example: t = 2.5 and index 3 give a = 0.5, then 0.5 + 0.75 wraps to a phase of 0.25, and x =
  // −0.25 × 0.72 = −0.18.
  const float a = std::fmod(t, 1.0f);
  const float phase = std::fmod(a + 0.25f * static_cast<float>(index), 1.0f);
  return (phase - 0.5f) * kChevronTravel;
}

void update_belt_visuals(ecs::Commands commands, ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<Mats> mats,
                         ecs::Res<Meshes3d> meshes, ecs::Local<BeltScratch> scratch,
                         ecs::Query<const BeltChevron, ecs::Transform, ecs::Without<BeltItemVisual>> chevrons,
                         ecs::Query<ecs::Entity, const BeltItemVisual> items,
                         ecs::Query<ecs::Transform, render::MeshMaterial3d, ecs::Visibility, ecs::With<BeltItemVisual>,
                                    ecs::Without<BeltChevron>>
                             item_looks,
                         ecs::Query<const ConveyorVisual, const ecs::Transform> segments) {
  const float t = static_cast<float>(time->elapsed);
  const GameState& state = game->state;
  const std::vector<ConveyorState>& conveyors = state.conveyors;
  BeltScratch& s = *scratch;
  s.index.rebuild(conveyors);
  scroll_chevrons(t, s.index, chevrons);

  // Each belt's height, from its segment where it has one.
  s.belt_y.assign(conveyors.size(), std::numeric_limits<float>::quiet_NaN());
  segments.each([&](const ConveyorVisual& v, const ecs::Transform& root) {
    if (const auto i = segment_conveyor(v, conveyors, s.index)) s.belt_y[*i] = root.translation.y;
  });

  // The wanted items, one slot each in belt order; a cube takes the slot of its key or goes.
  s.first_item.resize(conveyors.size());
  // Running sums: belts with 3, 0 and 2 items start at 0, 3 and 3, for a total of 5. Item j of
  // belt i then has slot first_item[i] + j.
  std::size_t total = 0;
  for (std::size_t i = 0; i < conveyors.size(); ++i) {
    s.first_item[i] = total;
    total += conveyors[i].items.size();
  }
  s.shown.assign(total, ecs::Entity::null());
  RecentLookup lookup(s.index);
  items.each([&](ecs::Entity e, const BeltItemVisual& v) {
    const auto i = lookup.find(v.conveyor);
    // Removes cubes whose belt is gone or whose list has become shorter. The index check also
    // protects the slots: on a belt of 3 items, a cube with index 3 would land in the next belt's
    // range or past the end.
    if (!i || v.index >= conveyors[*i].items.size()) {
      commands.entity(e).despawn();
      return;
    }
    ecs::Entity& slot = s.shown[s.first_item[*i] + v.index];
    if (slot.is_null()) slot = e;
  });

  for (std::size_t i = 0; i < conveyors.size(); ++i) {
    const ConveyorState& c = conveyors[i];
    // NaN marks a belt without a segment, because any ordinary number could be a real height.
    const float belt_y = std::isnan(s.belt_y[i]) ? segment_origin(state, c).y : s.belt_y[i];
    for (std::size_t j = 0; j < c.items.size(); ++j) {
      const ecs::Transform at = item_transform(c, c.items[j], j, belt_y, t);
      const render::MaterialHandle& look = item_look(*mats, c.items[j].resource);
      const ecs::Entity e = s.shown[s.first_item[i] + j];
      if (!e.is_null()) {
        if (auto cube = item_looks.get(e)) {
          auto& [transform, material, visibility] = *cube;
          transform = at;
          // A cube stands for a place in the list, not for a particular item. When the list
          // shifts, the same cube may have to show another resource, so its material is compared
          // each time.
          if (material.material != look) material.material = look;
          if (visibility != ecs::Visibility::Visible) visibility = ecs::Visibility::Visible;
          continue;
        }
      }
      // Also reached when the slot's entity doesn't match item_looks. The id and j stored here are
      // the key by which later calls find the cube again.
      commands.spawn(render::Mesh3d{meshes->cube}, render::MeshMaterial3d{look}, at, ecs::Visibility::Inherited,
                     BeltItemVisual{c.id, j}, ecs::Name{fmt::format("BeltItem:{}#{}", c.id, j)});
    }
  }
}

}  // namespace korvan::app
