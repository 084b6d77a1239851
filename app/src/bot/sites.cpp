#include "bot/sites.h"

#include <cmath>
#include <limits>

#include "automation/placement.h"
#include "voxel/voxel.h"

namespace korvan::app {

namespace {

constexpr float kGridReach = 17.5f;  // a machine's site must have a generator this close

constexpr std::array<std::string_view, 12> kPlacementTexts = {
    "Неизвестная постройка",
    "Недостаточно ресурсов",
    "Слишком близко к краю исследованной территории",
    "Здесь слишком мелко или глубоко — нужно сухое место",
    "Слишком крутой склон — найдите ровную площадку",
    "Место занято рудной жилой",
    "Слишком близко к другой постройке",
    "Отойдите от точки установки",
    "Здесь проходит конвейер или он ведёт к этой точке",
    "Нет свободной жилы в радиусе 7 м — поставьте бур ближе или освободите жилу",
    "Технология «Космонавтика» ещё не исследована",
    "Здесь стоит ровер «Странник» — отгоните его",
};

constexpr std::array<std::string_view, 11> kConveyorTexts = {
    "Недостаточно ресурсов",
    "Слишком близко к краю исследованной территории",
    "Здесь слишком мелко или глубоко — нужно сухое место",
    "Слишком крутой склон — найдите ровную площадку",
    "Здесь уже проходит конвейер",
    "Здесь стоит постройка",
    "Место занято рудной жилой",
    "Отойдите от точки установки",
    "Впереди конвейер направлен иначе — разверните его (R)",
    "Впереди постройка, которая не принимает предметы по конвейеру",
    "Здесь стоит ровер «Странник» — отгоните его",
};

constexpr std::array<std::string_view, 10> kBlockEditTexts = {
    "Блок за пределами игрового мира",
    "Слишком далеко — подойдите ближе",
    "Здесь нет твёрдого блока",
    "Клетка уже занята",
    "Нужна опора: рядом нет твёрдого блока",
    "Этот блок нельзя поставить",
    "Недостаточно ресурсов",
    "Рядом с постройкой или залежью редактировать нельзя",
    "Блок мешает игроку",
    "Ниже этого уровня копать нельзя",
};

// How far a standing point keeps from each kind of building, in BuildingType order.
constexpr std::array<float, kBuildingTypeCount> kBuildingClearance = {2.05f, 2.15f, 1.8f, 1.5f, 1.5f, 1.7f, 2.1f};

constexpr std::array<float, 5> kApproachRadii = {2.35f, 2.1f, 2.6f, 1.9f, 2.9f};
constexpr std::array<float, 11> kApproachOffsets = {0.0f, 0.3f, -0.3f, 0.6f, -0.6f, 0.95f, -0.95f,
                                                    1.35f, -1.35f, 1.8f, -1.8f};
constexpr float kApproachRadius = 2.35f;
constexpr float kMaxFromOrigin = 38.6f;
constexpr float kDryGround = 0.9f;
constexpr float kMaxFromNode = 3.1f;

bool generator_near(const GameState& s, float x, float z) {
  for (const BuildingState& b : s.buildings)
    if (b.kind == BuildingType::generator && std::hypot(b.x - x, b.z - z) <= kGridReach) return true;
  return false;
}

bool clear_of_everything(const GameState& s, float px, float pz) {
  for (const ResourceNodeState& n : s.nodes)
    if (n.remaining != 0 && std::hypot(px - n.x, pz - n.z) < 0.88f * n.radius + 0.42f + 0.18f) return false;
  for (const BuildingState& b : s.buildings)
    if (std::hypot(px - b.x, pz - b.z) < kBuildingClearance[idx(b.kind)]) return false;
  return true;
}

}  // namespace

std::optional<GroundPoint> choose_build_site(const GameState& s, BuildingType kind,
                                             const std::array<GroundPoint, 4>& candidates) {
  std::optional<GroundPoint> fallback;
  for (const GroundPoint& p : candidates) {
    if (kind != BuildingType::generator && !generator_near(s, p.first, p.second)) continue;
    const std::optional<PlacementError> refusal = validate_placement(s, kind, p.first, p.second);
    if (!refusal) return p;
    if (*refusal == PlacementError::InsufficientResources || *refusal == PlacementError::BlockedByPlayer) fallback = p;
  }
  return fallback;
}

GroundPoint approach_point(const GameState& s, const ResourceNodeState& node) {
  float ux = -node.x, uz = -node.z;
  const float len = std::hypot(ux, uz);
  if (len > 0) {
    ux /= len;
    uz /= len;
  } else {
    ux = uz = 0;
  }
  const float base = std::atan2(uz, ux);
  std::optional<GroundPoint> best;
  float best_score = std::numeric_limits<float>::infinity();
  for (const float r : kApproachRadii) {
    for (const float o : kApproachOffsets) {
      const float px = node.x + r * std::cos(base + o);
      const float pz = node.z + r * std::sin(base + o);
      const float h = std::hypot(px, pz);
      if (h > kMaxFromOrigin) continue;
      if (ground_height(s, px, pz) < kDryGround) continue;
      if (!clear_of_everything(s, px, pz)) continue;
      const float g = std::hypot(px - node.x, pz - node.z);
      if (g > kMaxFromNode) continue;
      const float score = 0.5f * std::fabs(o) + h + 0.15f * g + 0.6f * std::fabs(r - kApproachRadius);
      if (score < best_score) {
        best_score = score;
        best = GroundPoint{px, pz};
      }
    }
  }
  if (best) return *best;
  return {node.x + kApproachRadius * ux, node.z + kApproachRadius * uz};
}

const ResourceNodeState* find_node_by_id(const std::vector<ResourceNodeState>& nodes, std::string_view id) {
  for (const ResourceNodeState& n : nodes)
    if (n.id == id) return &n;
  return nullptr;
}

const ResourceNodeState* find_node_with_ore(const std::vector<ResourceNodeState>& nodes, std::string_view id) {
  for (const ResourceNodeState& n : nodes)
    if (n.id == id && n.remaining != 0) return &n;
  return nullptr;
}

std::optional<std::string_view> placement_error_text(u8 code) {
  if (code < kPlacementTexts.size()) return kPlacementTexts[code];
  return std::nullopt;
}

std::optional<std::string_view> conveyor_error_text(u8 code) {
  if (code < kConveyorTexts.size()) return kConveyorTexts[code];
  return std::nullopt;
}

std::optional<std::string_view> block_edit_refusal_text(u8 code) {
  if (code < kBlockEditTexts.size()) return kBlockEditTexts[code];
  return std::nullopt;
}

std::string_view block_display_name(BlockKind block) {
  switch (block) {
    case BlockKind::air: return "Воздух";
    case BlockKind::grass: return "Трава";
    case BlockKind::dirt: return "Блок грунта";
    case BlockKind::stone: return "Каменный блок";
  }
  return "—";
}

const BuildingState* first_building(const GameState& s, BuildingType kind) {
  for (const BuildingState& b : s.buildings)
    if (b.kind == kind) return &b;
  return nullptr;
}

}  // namespace korvan::app
