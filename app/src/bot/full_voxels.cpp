// The Full scenario's voxel part: dig a 1/6 m micro-block from the top of a column, place a dirt block in
// front of the pit and a stone block beside it, then dig the stone again. Every step is checked against
// the core's voxel queries; any error skips to the save check.
#include <fmt/format.h>

#include <cmath>

#include "bot/bot_log.h"
#include "bot/debug_form.h"
#include "bot/full_scenario.h"
#include "bot/full_stages.h"
#include "bot/shots.h"
#include "bot/sites.h"
#include "bot/steering.h"
#include "voxel/voxel.h"

namespace korvan::app {

namespace {

// In metres. The handlers act only within this distance of a stand, so aiming starts from nearly
// the same spot on each run.
constexpr float kOnStand = 0.075f;
// Edge length of one micro-block in metres; dividing a height by it gives a count of voxel layers.
constexpr float kSixth = 1.0f / 6.0f;
// In metres. It absorbs the float rounding of sixths, yet is far below one layer (0.1667), so a
// dig that removed nothing or two layers still fails the height test.
constexpr float kHeightTolerance = 1e-4f;
// Used only for the reach printed in the log; whether a target is reachable is decided by
// AimState::in_reach.
constexpr float kEyeHeight = 1.2f;

// Distance on the ground plane: a GroundPoint's second value is compared with z, and the player's
// height is ignored.
float distance_to(const GameState& s, const GroundPoint& p) {
  return std::hypot(p.first - s.player.x, p.second - s.player.z);
}

// Creeps onto the stand at half speed; true once within 0.075 m.
bool approach_stand(const BotFrame& f, FrameInput& input, const GroundPoint& stand) {
  // Returns before touching input, so on the stand the caller's input stays as it was; off the
  // stand it is overwritten with the creep.
  if (distance_to(f.state, stand) <= kOnStand) return true;
  input = steer_toward_slow(f.state, stand.first, stand.second);
  return false;
}

// Block 255 means that nothing is aimed at; the coordinates are then not used, and the caller gets
// nullopt.
std::optional<VoxelCell> aimed_cell(const AimState& aim) {
  if (aim.block == 255) return std::nullopt;
  return VoxelCell{aim.x, aim.y, aim.z};
}

using AimWithNormal = std::pair<VoxelCell, std::tuple<float, float, float>>;
// Same rule as aimed_cell, with the face normal added so the log shows whether a top or a side
// face was hit.
std::optional<AimWithNormal> aimed_cell_and_face(const AimState& aim) {
  if (aim.block == 255) return std::nullopt;
  return AimWithNormal{{aim.x, aim.y, aim.z}, {aim.normal[0], aim.normal[1], aim.normal[2]}};
}

VoxelCell ghost_cell(const BlockGhost& g) { return {g.x, g.y, g.z}; }

BlockKind block_at(const GameState& s, const VoxelCell& c) { return voxel_at(s, c.x, c.y, c.z); }

std::string ok_word(bool ok) { return ok ? "OK" : "FAIL"; }

// The exit for errors that leave nothing useful to continue with. The dig, dirt and stone results
// are not touched here, so steps that were not reached keep the values they had.
void end_voxel_part(BotFrame& f, std::string_view error) {
  bot_log(f.bot, error);
  f.bot.voxel_done = true;
  f.go(kFullSaveCheck);
}

// ---- 30–32: the dig

void walk_to_aim_stand(BotFrame& f, FrameInput& input) {
  // The clamp keeps the index within stands 0 to 3 whatever aim_attempt has grown to.
  const std::uint64_t n = std::min<std::uint64_t>(f.bot.aim_attempt, 3);
  const GroundPoint stand = kAimStands[n];
  // The path is set once, on the first frame of the stage. Setting it on each frame would restart
  // it, and the empty-path test below could not signal arrival.
  if (f.first()) {
    set_path(f.bot, f.state, {stand});
    bot_log(f.bot, fmt::format("воксель: иду на площадку для прицеливания ({:.1f}, {:.1f}) [вариант {}]", stand.first,
                               stand.second, n + 1));
  }
  input = follow_path(f.bot, f.state, f.dt).first;
  if (f.bot.path.empty()) {
    f.go(kFullAimAndDig);
  } else if (f.t() > 20.0f) {
    bot_log(f.bot, "ОШИБКА: таймаут дороги к площадке прицеливания");
    // A timeout here is logged but does not end the part: aim_and_dig creeps toward the same stand
    // and has its own 12 s limit.
    f.go(kFullAimAndDig);
  }
}

// The aimed voxel is the top of its column, seen from above, within reach, and the core would dig it.
bool valid_dig_target(const BotFrame& f) {
  const AimState& a = f.aim;
  // The layer at y 0 is refused, and a normal with y above 0.5 means the upper face is hit, not a
  // side.
  if (a.block == 255 || !a.in_reach || a.y <= 0 || a.normal[1] <= 0.5f) return false;
  const float h = column_height(f.state, VoxelCell{a.x, a.y, a.z});
  // The top cell's index is the number of layers minus one: a surface at 2.0 m is 12 layers, so
  // only y = 11 passes. Rounding is needed because the float division may land just under 12, and
  // truncation would then give 10.
  if (a.y != static_cast<std::int32_t>(std::lround(h / kSixth)) - 1) return false;
  return validate_dig(f.state, a.x, a.y, a.z) == kAllowed;
}

// Needs a valid target and the stand at the same time. Standing there without a target for 1.9 s
// moves on to the next stand; not reaching the stand within 12 s ends the part.
void aim_and_dig(BotFrame& f, FrameInput& input) {
  const GroundPoint stand = kAimStands[std::min<std::uint64_t>(f.bot.aim_attempt, 3)];
  const bool on_stand = approach_stand(f, input, stand);
  const bool valid = valid_dig_target(f);
  // Even with a good target the dig waits until 0.75 s into the stage; before that no branch runs
  // and the frame only keeps aiming.
  if (valid && on_stand && f.t() >= 0.75f) {
    const AimState& a = f.aim;
    const VoxelCell cell{a.x, a.y, a.z};
    const auto block = static_cast<BlockKind>(a.block);
    BotState& b = f.bot;
    // Everything check_dig compares against is recorded before the dig is queued, because
    // afterwards the block, its column height and the soil count have changed.
    b.dig_cell = cell;
    b.dug_block = a.block;
    // Only grass and dirt are expected to give soil. With other blocks dig_drop stays empty, and
    // check_dig then reports a failure because it requires soil.
    b.dig_drop = block == BlockKind::grass || block == BlockKind::dirt ? std::optional(ResourceId::soil) : std::nullopt;
    b.dig_surface = column_height(f.state, cell);
    b.soil_before_dig = b.dig_drop ? f.state.inventory[ResourceId::soil] : 0;
    const auto [cx, cy, cz] = voxel_centre(cell);
    const float reach = std::sqrt((cx - f.state.player.x) * (cx - f.state.player.x) +
                                  (cy - (f.state.player.y + kEyeHeight)) * (cy - (f.state.player.y + kEyeHeight)) +
                                  (cz - f.state.player.z) * (cz - f.state.player.z));
    bot_log(b,
            fmt::format("воксель: прицел на верхней грани микроблока {} ({}, {}, {}) [центр {:.3f}, {:.3f}, {:.3f} м], "
                        "до рук {:.2f} м, поверхность колонки {:.4f} м — жму X (копать микроблок 1/6 м)",
                        block_display_name(block), a.x, a.y, a.z, cx, cy, cz, reach, b.dig_surface));
    f.queue(act::Dig{});
    f.go(kFullCheckDig);
  } else if (!valid && on_stand && f.t() > 1.9f) {
    f.bot.aim_attempt += 1;
    // aim_attempt was just raised, so failures one to three lead to stands 1 to 3, and the fourth
    // makes it 4 and ends the part.
    if (f.bot.aim_attempt < 4) {
      f.go(kFullWalkToAimStand);
    } else {
      end_voxel_part(f, fmt::format("ОШИБКА: не нашли цель для копания (верхняя грань в досягаемости) на {} стендах; "
                                    "aim={}, in_reach={}",
                                    4, debug_form(aimed_cell_and_face(f.aim)), f.aim.in_reach));
    }
  } else if (!on_stand && f.t() > 12.0f) {
    // Also when a target is in sight but the stand is never reached: the run must always reach its report.
    end_voxel_part(f, "ОШИБКА: таймаут выбора цели копания (микровоксель)");
  }
}

// Waits 0.45 s for the queued dig to take effect, judges it once, and leaves at 1 s. A failed dig
// ends the voxel part, since the next steps build around this pit.
void check_dig(BotFrame& f) {
  BotState& b = f.bot;
  if (f.first()) {
    request_shot(b, f.mode.shot_dir, "07-dig-voxel.png", 0.22f);
    bot_log(b, "воксель: снимаю 07-dig-voxel.png (микрояма 1/6 м, осколки, тост «Добыто: Грунт +1»)");
  }
  // The flag limits the check and its log line to one frame while the stage goes on until 1 s.
  if (f.t() >= 0.45f && !b.dig_checked) {
    b.dig_checked = true;
    if (b.dug_block != 255 && b.dig_cell) {
      const VoxelCell& c = *b.dig_cell;
      const std::uint32_t soil = b.dig_drop == ResourceId::soil ? f.state.inventory[ResourceId::soil] : 0;
      const BlockKind now = block_at(f.state, c);
      const float height = column_height(f.state, c);
      // All must hold: one more soil, an empty cell and a surface one layer lower. For example,
      // soil 0 becomes 1 and 2.0000 m becomes 1.8333 m. Testing the height as well as the cell
      // shows that the column query agrees with the voxel query.
      b.dig_ok = soil == b.soil_before_dig + 1 && b.dig_drop == ResourceId::soil && now == BlockKind::air &&
                 std::fabs(height - (b.dig_surface - kSixth)) <= kHeightTolerance;
      b.soil_after_dig = soil;
      const auto [x, y, z] = c;
      bot_log(b, fmt::format("воксель: проверка копания — микроблок ({},{},{}) {} → {}; поверхность {:.4f} → {:.4f} м "
                             "(ожидалось −1/6 = {:.4f}); ресурс {}: {} → {:+}; итог {}",
                             x, y, z, block_display_name(static_cast<BlockKind>(b.dug_block)), debug_form(now),
                             b.dig_surface, height, kSixth, debug_form(b.dig_drop), b.soil_before_dig,
                             static_cast<std::int64_t>(soil) - static_cast<std::int64_t>(b.soil_before_dig),
                             ok_word(b.dig_ok)));
    }
  }
  // Placed after the check, so a slow frame that jumps from 0.4 s to 1.1 s still judges the dig
  // before dig_ok is read.
  if (f.t() >= 1.0f) {
    if (b.dig_ok) f.go(kFullWalkToPit);
    else end_voxel_part(f, "ОШИБКА: проверка копания не пройдена — воксельный сценарий не продолжится");
  }
}

// ---- 33–35: the dirt block

void walk_to_pit(BotFrame& f, FrameInput& input) {
  if (f.first()) {
    set_path(f.bot, f.state, {kPitStand});
    bot_log(f.bot, "воксель: шагаю вперёд к яме, чтобы прицелиться в грунт за ней (5.0, 2.1)");
  }
  input = follow_path(f.bot, f.state, f.dt).first;
  // Arrival and the 6 s limit lead to the same place, because place_dirt itself creeps the last
  // bit to kPitStand and reports if that fails.
  if (f.bot.path.empty() || f.t() > 6.0f) f.go(kFullPlaceDirt);
}

std::string ghost_refusal(const BlockGhost& g) { return debug_form(block_edit_refusal_text(g.reason)); }

// Runs as a sequence over many frames: select dirt once, wait for a valid ghost, request the
// picture, confirm 0.6 s later. dirt_selected and dirt_confirm_at remember how far it has come.
void place_dirt(BotFrame& f, FrameInput& input) {
  BotState& b = f.bot;
  const bool on_stand = approach_stand(f, input, kPitStand);
  if (on_stand && f.t() >= 0.45f && !b.dirt_selected) {
    b.dirt_selected = true;
    f.queue(act::Select{static_cast<u8>(ToolKind::Block), code(BlockKind::dirt)});
    bot_log(b, "воксель: выбираю «Блок грунта» (3) — жду зелёный куб-голограмму (1/6 м) на клетке перед гранью");
  }
  const BlockGhost& g = f.block_ghost;
  // The ghost must already show dirt, so one left from another selection is not accepted.
  // Requiring an empty dirt_confirm_at keeps the picture and the deadline from being set again on
  // each later frame.
  if (g.active && g.block == code(BlockKind::dirt) && g.valid && b.dirt_selected && on_stand && !b.dirt_confirm_at &&
      f.t() >= 0.8f) {
    const auto [cx, cy, cz] = voxel_centre(ghost_cell(g));
    bot_log(
        b, fmt::format("воксель: голограмма грунта зелёная в микроячейке ({}, {}, {}) [центр {:.3f}, {:.3f}, {:.3f} м] "
                       "— снимаю 08-place-block.png",
                       g.x, g.y, g.z, cx, cy, cz));
    request_shot(b, f.mode.shot_dir, "08-place-block.png", 0.12f);
    // Leaves time for the picture to show the ghost before the block replaces it: a ghost accepted
    // at 0.8 s is confirmed at about 1.4 s.
    b.dirt_confirm_at = f.t() + 0.6f;
  }
  if (b.dirt_confirm_at && f.t() >= *b.dirt_confirm_at) {
    // Taken from the ghost on the confirming frame, not the one logged earlier, so check_dirt
    // looks at the cell the ghost points to now.
    b.dirt_cell = ghost_cell(g);
    bot_log(b, fmt::format("воксель: подтверждаю установку грунта (Enter) в микроячейку ({}, {}, {})", g.x, g.y, g.z));
    f.queue(act::Place{});
    f.go(kFullCheckDirt);
  } else if (!b.dirt_confirm_at && f.t() > 9.0f) {
    end_voxel_part(f,
                   fmt::format("ОШИБКА: куб-голограмма грунта не стала зелёной за 9 с (active={}, valid={}, block={}, "
                               "err={}, aim={}, in_reach={}, dist={:.3f})",
                               g.active, g.valid, debug_form(static_cast<BlockKind>(g.block)), ghost_refusal(g),
                               debug_form(aimed_cell(f.aim)), f.aim.in_reach, distance_to(f.state, kPitStand)));
  }
}

// A failed result is kept in dirt_ok but does not stop the run; the stone steps follow either way,
// and check_stone_dig combines the results.
void check_dirt(BotFrame& f) {
  if (f.t() < 0.35f) return;
  BotState& b = f.bot;
  if (b.dirt_cell) {
    const BlockKind now = block_at(f.state, *b.dirt_cell);
    const std::uint32_t soil = f.state.inventory[ResourceId::soil];
    // The dig gave one soil and the placement took it back.
    b.dirt_ok = now == BlockKind::dirt && (soil == b.soil_before_dig || (b.dig_drop == ResourceId::soil && soil == 0));
    const auto [x, y, z] = *b.dirt_cell;
    bot_log(b, fmt::format("воксель: проверка установки грунта — микроячейка ({},{},{}) сейчас {}; грунт в рюкзаке {} "
                           "(был {} до копания); итог {}",
                           x, y, z, debug_form(now), soil, b.soil_before_dig, ok_word(b.dirt_ok)));
  }
  // Stone is selected before the walk, so its ghost can already be showing when place_stone
  // starts.
  f.queue(act::Select{static_cast<u8>(ToolKind::Block), code(BlockKind::stone)});
  bot_log(b,
          "воксель: выбираю «Каменный блок» (4); смещаюсь на соседний стенд, чтобы поставить камень рядом с грунтом");
  // next_stone_stand counts up from here, so the search has to begin at the first stand.
  b.stone_stand = 0;
  f.go(kFullWalkToStoneStand);
}

// ---- 39, 36–38: the stone block

GroundPoint stone_stand(const BotState& b) { return kStoneStands[std::min<std::uint64_t>(b.stone_stand, 3)]; }

void walk_to_stone_stand(BotFrame& f, FrameInput& input) {
  if (f.first()) set_path(f.bot, f.state, {stone_stand(f.bot)});
  input = follow_path(f.bot, f.state, f.dt).first;
  // Goes on after 4 s even if the stand was not reached; place_stone creeps the rest with a 10 s
  // limit of its own.
  if (f.bot.path.empty() || f.t() > 4.0f) f.go(kFullPlaceStone);
}

// Tries the next of stands 0 to 3. The error text is logged only when the last one fails, so the
// earlier refusals leave no line from here.
void next_stone_stand(BotFrame& f, const std::string& error) {
  if (f.bot.stone_stand + 1 < 4) {
    f.bot.stone_stand += 1;
    f.go(kFullWalkToStoneStand);
  } else {
    end_voxel_part(f, error);
  }
}

// Tries to place the stone from the current stand. A missing green ghost or one on the dirt cell
// costs one stand; a stand not reached within 10 s ends the whole part.
void place_stone(BotFrame& f, FrameInput& input) {
  BotState& b = f.bot;
  const GroundPoint stand = stone_stand(b);
  const bool on_stand = approach_stand(f, input, stand);
  const BlockGhost& g = f.block_ghost;
  const bool green = g.active && g.block == code(BlockKind::stone) && g.valid;
  if (on_stand && green && f.t() >= 0.9f) {
    // The dirt block and the stone must occupy different cells, otherwise the later checks would
    // look at one cell for both.
    if (b.dirt_cell && ghost_cell(g) == *b.dirt_cell) {
      next_stone_stand(f, "ОШИБКА: голограмма камня указывает на клетку грунта");
      return;
    }
    b.stone_cell = ghost_cell(g);
    const auto [cx, cy, cz] = voxel_centre(*b.stone_cell);
    bot_log(b,
            fmt::format("воксель: голограмма камня зелёная в микроячейке ({}, {}, {}) [центр {:.3f}, {:.3f}, {:.3f} м] "
                        "— подтверждаю (Enter)",
                        g.x, g.y, g.z, cx, cy, cz));
    f.queue(act::Place{});
    f.go(kFullCheckStone);
  } else if (on_stand && !green && f.t() > 2.4f) {
    next_stone_stand(
        f, fmt::format("ОШИБКА: куб-голограмма камня не стала зелёной (active={}, valid={}, block={}, err={}, "
                       "aim={}, dist={:.3f})",
                       g.active, g.valid, debug_form(static_cast<BlockKind>(g.block)), ghost_refusal(g),
                       debug_form(aimed_cell(f.aim)), distance_to(f.state, stand)));
  } else if (!on_stand && f.t() > 10.0f) {
    end_voxel_part(f, "ОШИБКА: таймаут выбора клетки для камня");
  }
}

void check_stone(BotFrame& f) {
  if (f.t() < 0.35f) return;
  BotState& b = f.bot;
  if (b.stone_cell) {
    const BlockKind now = block_at(f.state, *b.stone_cell);
    const std::uint32_t stone = f.state.inventory[ResourceId::stone];
    // The count is absolute: exactly one stone must be left after the placement. Changing how much
    // stone the bot holds on arrival here changes the outcome of this check.
    b.stone_ok = now == BlockKind::stone && stone == 1;
    const auto [x, y, z] = *b.stone_cell;
    bot_log(b, fmt::format("воксель: проверка установки камня — микроячейка ({},{},{}) сейчас {}; камень в рюкзаке {} "
                           "(ожидалось 1); итог {}",
                           x, y, z, debug_form(now), stone, ok_word(b.stone_ok)));
  }
  f.queue(act::Cancel{});
  bot_log(
      b,
      "воксель: снимаю выбор (Esc) — видны микрояма 1/6 м и оба поставленных микроблока; прицел подсвечивает камень");
  f.go(kFullPhotographBuild);
}

void photograph_build(BotFrame& f) {
  if (f.first()) {
    request_shot(f.bot, f.mode.shot_dir, "09-voxel-build.png", 0.45f);
    bot_log(f.bot, "воксель: снимаю 09-voxel-build.png (микрояма + микроблоки грунта и камня + подсветка)");
  }
  // Holds the scene for 1.2 s so that the stone is not dug away before the requested picture.
  if (f.t() >= 1.2f) f.go(kFullDigStone);
}

// ---- 40–41: digging the stone again

void dig_stone(BotFrame& f) {
  BotState& b = f.bot;
  if (f.first()) {
    // Baseline for check_stone_dig, which requires that digging the stone leaves this count
    // unchanged.
    b.stone_before_dig = f.state.inventory[ResourceId::stone];
    bot_log(b,
            "воксель: копаю поставленный каменный микроблок (X) — BlockDug для Stone без ресурса: resource=None, "
            "amount=0 → тост «Камень разрушен», без «+0»");
  }
  const AimState& a = f.aim;
  // Does no steering, so the crosshair must already rest on the stone. stone_cell is tested first
  // because two empty optionals compare equal, and aiming at nothing would otherwise match a stone
  // that was not placed.
  if (b.stone_cell && aimed_cell(a) == b.stone_cell && a.block == code(BlockKind::stone) && a.in_reach &&
      !b.stone_dig_checked) {
    b.stone_dig_cell = b.stone_cell;
    // The height of the stone's upper face, computed from its index: y = 12 gives 13/6 = 2.1667 m,
    // and after the dig the column should end at 2.0 m.
    b.stone_top = (static_cast<float>(a.y) + 1.0f) / 6.0f;
    f.queue(act::Dig{});
    bot_log(b,
            fmt::format("воксель: прицел на каменном микроблоке ({}, {}, {}) (боковая грань +Z) — жму X (копать камень "
                        "1/6 м)",
                        a.x, a.y, a.z));
    f.go(kFullCheckStoneDig);
  } else if (f.t() > 3.0f && !b.stone_dig_checked) {
    bot_log(b,
            fmt::format("ОШИБКА: прицел не на поставленном камне {} (aim={}, in_reach={}) — копание камня не проверено",
                        debug_form(b.stone_cell), debug_form(aimed_cell(a)), a.in_reach));
    b.stone_dig_ok = false;
    // Set together with the failed result because check_stone_dig is skipped on this way out.
    b.stone_dig_checked = true;
    f.go(kFullSaveCheck);
  }
}

void check_stone_dig(BotFrame& f) {
  BotState& b = f.bot;
  if (f.t() >= 0.45f && !b.stone_dig_checked) {
    b.stone_dig_checked = true;
    if (b.stone_dig_cell) {
      const VoxelCell& c = *b.stone_dig_cell;
      const BlockKind now = block_at(f.state, c);
      const float height = column_height(f.state, c);
      const std::uint32_t stone = f.state.inventory[ResourceId::stone];
      // Unlike the first dig, the stone must vanish without adding to the inventory, and the
      // column must drop by exactly one layer.
      b.stone_dig_ok = now == BlockKind::air && std::fabs(height - (b.stone_top - kSixth)) <= kHeightTolerance &&
                       stone == b.stone_before_dig;
      const auto [x, y, z] = c;
      bot_log(
          b, fmt::format("воксель: проверка копания камня — микроблок ({},{},{}) Stone → {}; поверхность {:.4f} → "
                         "{:.4f} м (ожидалось −1/6 = {:.4f}); BlockDug: drop_resource(Stone)={} (ожидалось None), "
                         "камень в рюкзаке {} → {} (без прироста); итог {}",
                         x, y, z, debug_form(now), b.stone_top, height, kSixth, debug_form(std::optional<ResourceId>()),
                         b.stone_before_dig, stone, ok_word(b.stone_dig_ok)));
    }
  }
  if (b.stone_dig_checked && f.t() >= 0.9f) {
    // Earlier failures that let the run continue, such as a false dirt_ok, count here: one false
    // result makes the whole expression false.
    b.voxel_done = b.dig_ok && b.dirt_ok && b.stone_ok && b.stone_dig_ok;
    f.go(kFullSaveCheck);
  }
}

}  // namespace

// Runs one handler per call, chosen by the stage at entry, so a stage set with go is handled on a
// later call. Stages outside the voxel part do nothing, and handlers without the input parameter
// leave the player's input unchanged.
void full_voxel_step(BotFrame& f, FrameInput& input) {
  switch (f.bot.stage) {
    case kFullWalkToAimStand: walk_to_aim_stand(f, input); break;
    case kFullAimAndDig: aim_and_dig(f, input); break;
    case kFullCheckDig: check_dig(f); break;
    case kFullWalkToPit: walk_to_pit(f, input); break;
    case kFullPlaceDirt: place_dirt(f, input); break;
    case kFullCheckDirt: check_dirt(f); break;
    case kFullWalkToStoneStand: walk_to_stone_stand(f, input); break;
    case kFullPlaceStone: place_stone(f, input); break;
    case kFullCheckStone: check_stone(f); break;
    case kFullPhotographBuild: photograph_build(f); break;
    case kFullDigStone: dig_stone(f); break;
    case kFullCheckStoneDig: check_stone_dig(f); break;
    default: break;
  }
}

}  // namespace korvan::app
