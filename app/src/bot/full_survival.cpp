// The Full scenario's survival part: gathering by hand, the generator, the smelter, the first ingot.
#include <fmt/format.h>

#include <cmath>

#include "bot/bot_log.h"
#include "bot/debug_form.h"
#include "bot/full_scenario.h"
#include "bot/full_stages.h"
#include "bot/shots.h"
#include "bot/sites.h"
#include "bot/steering.h"
#include "content/content.h"
#include "engine/status_texts.h"

namespace korvan::app {

namespace {

constexpr float kPlaceAhead = 4.3f;  // the building tool's ghost stands this far ahead of the player

std::string_view item_name(ResourceId r) { return item_def(r).name; }

float distance_to(const GameState& s, float x, float z) { return std::hypot(x - s.player.x, z - s.player.z); }

// False when there is no prompt at all, so callers fall back to approaching.
bool prompt_targets(const GameState& s, std::string_view id) {
  const std::optional<InteractionPrompt> p = interaction_prompt(s);
  return p && p->target == id;
}

// Replaces the whole input, so a flag set before this call would be lost.
void walk(BotFrame& f, FrameInput& input) { input = follow_path(f.bot, f.state, f.dt).first; }
// An empty path counts as arrived, whether it was walked to the end or never set.
bool path_done(const BotFrame& f) { return f.bot.path.empty(); }

// F on the thing when the prompt names it, else a step toward it.
void interact_or_approach(BotFrame& f, FrameInput& input, const BuildingState& b) {
  // Interacting and steering exclude each other: the step either sets the interact flag or
  // replaces the input with a movement.
  if (prompt_targets(f.state, b.id)) input.interact = true;
  else input = steer_toward(f.state, b.x, b.z);
}

// ---- 0–3: gathering

void look_around(BotFrame& f) {
  if (f.first()) {
    request_shot(f.bot, f.mode.shot_dir, "01-start.png", 0.85f);
    bot_log(f.bot, "старт: осмотр площадки, скриншот 01-start.png");
  }
  // The input stays at its defaults for these 1.7 s, so the player stands still while the first
  // shot is due.
  if (f.t() >= 1.7f) f.go(kFullPickGatherTarget);
}

void pick_gather_target(BotFrame& f) {
  // The targets have indices 0 to 4. This test must come before the array access below.
  if (f.bot.gather_index > 4) {
    bot_log(f.bot, "добыча завершена, иду к месту генератора");
    f.go(kFullHeadForGeneratorSite);
    return;
  }
  const GatherTarget& g = GATHER_TARGETS[f.bot.gather_index];
  const std::uint32_t have = f.state.stats.gathered[g.resource];
  const ResourceNodeState* node = find_node_with_ore(f.state.nodes, g.node);
  // The need is a running total per resource, not an amount per deposit. After 4 stone from
  // "stone-a", "stone-b" asks for 8 and so brings 4 more; with 8 already gathered it would be
  // skipped.
  if (have < g.need && node) {
    set_path(f.bot, f.state, {approach_point(f.state, *node)});
    bot_log(f.bot, fmt::format("цель: {} ({}) — нужно {} из {}, осталось в жиле {}", g.node, item_name(g.resource),
                               g.need, have, node->remaining));
    f.go(kFullWalkToDeposit);
    return;
  }
  // Target met or no such node: the stage stays the same, so the next frame tries the next target.
  f.bot.gather_index += 1;
}

void walk_to_deposit(BotFrame& f, FrameInput& input) {
  walk(f, input);
  // Tested before arrival, so a walk of more than 22 s gives up this deposit and moves to the next
  // target.
  if (f.t() > 22.0f) {
    bot_log(f.bot, fmt::format("таймаут: {}", "дорога к жиле"));
    f.bot.gather_index += 1;
    f.go(kFullPickGatherTarget);
  } else if (path_done(f)) {
    f.go(kFullGather);
  }
}

void gather(BotFrame& f, FrameInput& input) {
  if (f.bot.gather_index > 4) {
    f.go(kFullPickGatherTarget);
    return;
  }
  const GatherTarget& g = GATHER_TARGETS[f.bot.gather_index];
  const std::uint32_t have = f.state.stats.gathered[g.resource];
  const ResourceNodeState* node = find_node_by_id(f.state.nodes, g.node);
  // Enough gathered, a missing node and an exhausted node all end this target. The null test here
  // also protects the uses of `node` below.
  if (have >= g.need || !node || node->remaining == 0) {
    bot_log(f.bot, fmt::format("добыто {}: всего {} (цель {})", item_name(g.resource), have, g.need));
    f.bot.gather_index += 1;
    f.go(kFullPickGatherTarget);
    return;
  }
  // Three cases: gather while the prompt names the node, walk again when farther than 3.05 m,
  // otherwise turn and step closer. Walking again changes the stage, which restarts the timer, so
  // the 16 s limit below counts only the current stay at the deposit.
  if (prompt_targets(f.state, g.node)) {
    input.interact = true;
    // Waits for at least 2 units so that gathering is under way, and the second test keeps it to
    // one request.
    if (have >= 2 && !shot_requested(f.bot, "02-gather.png"))
      request_shot(f.bot, f.mode.shot_dir, "02-gather.png", 0.0f);
  } else if (distance_to(f.state, node->x, node->z) > 3.05f) {
    set_path(f.bot, f.state, {approach_point(f.state, *node)});
    f.go(kFullWalkToDeposit);
    return;
  } else {
    input = steer_toward(f.state, node->x, node->z);
  }
  if (f.t() > 16.0f) {
    bot_log(f.bot, fmt::format("таймаут добычи на {} — пропускаю жилу", g.node));
    f.bot.gather_index += 1;
    f.go(kFullPickGatherTarget);
  }
}

// ---- 10–15: the generator

// Chooses the site once and walks to the point 4.3 m behind it, where the ghost lands on it.
bool head_for_site(BotFrame& f, FrameInput& input, std::optional<GroundPoint>& site, BuildingType kind,
                   const std::array<GroundPoint, 4>& candidates, std::string_view site_line,
                   std::string_view missing_line, bool announce_walk, std::uint32_t next,
                   std::string_view timeout_line) {
  // Site and path are settled in the stage's first frame; later frames only follow the path.
  if (f.first()) {
    // `site` refers to a field of the bot state, so the choice outlives this stage and an existing
    // one is kept.
    if (!site) {
      site = choose_build_site(f.state, kind, candidates);
      bot_log(f.bot, fmt::format("{}: {}", site_line, debug_form(site)));
    }
    // No candidate fits: the run goes straight to the report, and false keeps this frame's input
    // from being written.
    if (!site) {
      bot_log(f.bot, missing_line);
      f.go(kFullReport);
      return false;
    }
    // The stand differs from the site in z only. Site (0.6, -2.2) gives stand (0.6, 2.1), from
    // which a ghost 4.3 m ahead toward smaller z falls on the site.
    const GroundPoint stand{site->first, site->second + kPlaceAhead};
    set_path(f.bot, f.state, {stand});
    if (announce_walk)
      bot_log(f.bot, fmt::format("иду к точке установки генератора ({:.1f}, {:.1f})", stand.first, stand.second));
  }
  walk(f, input);
  // Both arrival and the 25 s limit lead to the next stage. A player who stopped short is caught
  // there, when the ghost has to be valid.
  if (path_done(f)) {
    f.go(next);
  } else if (f.t() > 25.0f) {
    bot_log(f.bot, timeout_line);
    f.go(next);
  }
  return true;
}

// Picks the building tool once, then waits for the ghost. It must show the right kind and be
// valid, but not before `ready_at`, which leaves time for the shot. Without a valid ghost after 5
// s the reason is logged and the run goes to the report.
void select_building(BotFrame& f, BuildingType kind, std::string_view shot, float ready_at, std::string_view pick_line,
                     std::string_view invalid_line, std::uint32_t next) {
  if (f.first()) {
    f.queue(act::Select{static_cast<u8>(ToolKind::Building), code(kind)});
    request_shot(f.bot, f.mode.shot_dir, shot, 0.6f);
    bot_log(f.bot, pick_line);
  }
  if (f.t() < ready_at) return;
  // The kind is compared as well, since a valid ghost of another building must not lead to a
  // placement.
  if (f.ghost.kind == code(kind) && f.ghost.valid) {
    f.go(next);
  } else if (f.t() > 5.0f) {
    bot_log(f.bot, fmt::format("{}: {}", invalid_line, debug_form(placement_error_text(f.ghost.reason))));
    f.go(kFullReport);
  }
}

// Queues the placement once and moves on after 0.2 s without looking at the result; the await
// stage that follows finds out whether the building exists.
void confirm_building(BotFrame& f, std::string_view line, std::uint32_t next) {
  if (f.first()) {
    bot_log(f.bot, line);
    f.queue(act::Place{});
  }
  if (f.t() >= 0.2f) f.go(next);
}

void await_generator(BotFrame& f) {
  const BuildingState* g = first_building(f.state, BuildingType::generator);
  // Even if the building is there at once, the stage lasts 0.55 s. If there is none after 4 s, the
  // remaining machine stages are pointless and the run goes to the report.
  if (g && f.t() >= 0.55f) {
    bot_log(f.bot, fmt::format("генератор построен: {} в ({:.1f}, {:.1f})", g->id, g->x, g->z));
    f.go(kFullWalkToGenerator);
  } else if (f.t() > 4.0f) {
    bot_log(f.bot, "ОШИБКА: генератор не появился");
    f.go(kFullReport);
  }
}

// The target is the building's position plus an offset that depends on its kind. A generator at
// (0.6, -2.2) with offset (1.55, 2.45) is approached at (2.15, 0.25). Arrival or 6 s leads on, and
// the next stage closes any remaining distance through interact_or_approach.
void walk_to_building(BotFrame& f, FrameInput& input, BuildingType kind, float dx, float dz, std::string_view line,
                      std::uint32_t next) {
  if (f.first()) {
    if (const BuildingState* b = first_building(f.state, kind)) {
      set_path(f.bot, f.state, {{b->x + dx, b->z + dz}});
      bot_log(f.bot, line);
    }
  }
  walk(f, input);
  if (path_done(f) || f.t() > 6.0f) f.go(next);
}

bool fuel_generator(BotFrame& f, FrameInput& input) {
  const BuildingState* found = first_building(f.state, BuildingType::generator);
  // Without a generator there is nothing to fuel; false tells the caller not to write this frame's
  // input.
  if (!found) {
    f.go(kFullReport);
    return false;
  }
  const BuildingState g = *found;
  // The statistics count too, because the fuel may already have burnt down: fuel 0 with
  // coal_loaded 1 is still fuelled.
  const bool fuelled = g.fuel != 0 || f.state.stats.coal_loaded != 0;
  // Keeps pressing or approaching until the generator is fuelled and 0.55 s have passed. From then
  // until 1.15 s the input stays at its defaults.
  if (!(fuelled && f.t() >= 0.55f)) interact_or_approach(f, input, g);
  if (fuelled && f.t() >= 1.15f) {
    bot_log(f.bot, fmt::format("генератор заправлен: топливо {} ед., горение запущено", g.fuel));
    // The 5 s limit below leads to the same stage, with a warning only, so a failure here shows up
    // later in the smelting.
    f.go(kFullHeadForSmelterSite);
  } else if (f.t() > 5.0f) {
    bot_log(f.bot, "ПРЕДУПРЕЖДЕНИЕ: не удалось загрузить уголь за отведённое время");
    f.go(kFullHeadForSmelterSite);
  }
  return true;
}

// ---- 16–23: the smelter and the first ingot

void await_smelter(BotFrame& f) {
  const BuildingState* s = first_building(f.state, BuildingType::smelter);
  if (s && f.t() >= 0.55f) {
    // The grid connection is logged but not required; an unconnected smelter still goes on to
    // loading.
    bot_log(f.bot, fmt::format("печь построена: {} в ({:.1f}, {:.1f}), connected={}", s->id, s->x, s->z, s->connected));
    f.go(kFullWalkToSmelter);
  } else if (f.t() > 4.0f) {
    bot_log(f.bot, "ОШИБКА: печь не появилась");
    f.go(kFullReport);
  }
}

bool load_smelter(BotFrame& f, FrameInput& input) {
  const BuildingState* found = first_building(f.state, BuildingType::smelter);
  if (!found) {
    f.go(kFullReport);
    return false;
  }
  const BuildingState s = *found;
  // Ore waiting in the input, a running recipe, or no iron ore left to give all count as loaded.
  // The recipe matters because a started one may have emptied the input, and the last case avoids
  // waiting for a transfer that cannot happen.
  const bool loaded = inventory_total(s.input) != 0 || s.active_recipe || f.state.inventory[ResourceId::iron_ore] == 0;
  if (!(loaded && f.t() >= 0.5f)) interact_or_approach(f, input, s);
  if (loaded && f.t() >= 0.85f) {
    bot_log(f.bot, fmt::format("руда загружена в печь: вход [{}], рецепт {}", inventory_total(s.input),
                               debug_form(s.active_recipe)));
    f.go(kFullAwaitIngot);
  } else if (f.t() > 4.0f) {
    bot_log(f.bot, "ПРЕДУПРЕЖДЕНИЕ: руда не загрузилась за отведённое время");
    f.go(kFullAwaitIngot);
  }
  return true;
}

void await_ingot(BotFrame& f) {
  const BuildingState* s = first_building(f.state, BuildingType::smelter);
  // Taken once, from 30 % progress on, so the picture shows a smelting in progress.
  if (s && s->active_recipe && s->progress >= 0.3f && !shot_requested(f.bot, "04-smelt.png")) {
    request_shot(f.bot, f.mode.shot_dir, "04-smelt.png", 0.0f);
    bot_log(f.bot, fmt::format("плавка идёт: прогресс {:.0f}% — снимаю 04-smelt.png", s->progress * 100.0f));
  }
  // The overlay, not the smelter's output, signals the end of the cycle. After 14 s without it the
  // run goes on, and "05-complete.png" is then not requested.
  if (f.overlay.visible && !f.bot.overlay_seen) {
    f.bot.overlay_seen = true;
    request_shot(f.bot, f.mode.shot_dir, "05-complete.png", 1.15f);
    bot_log(f.bot, "СЛАЙС ЗАВЕРШЁН: оверлей «ЦИКЛ ЗАМКНУТ» — снимаю 05-complete.png");
    f.go(kFullTakeIngot);
  } else if (f.t() > 14.0f) {
    bot_log(f.bot, "ПРЕДУПРЕЖДЕНИЕ: таймаут ожидания завершения плавки");
    f.go(kFullTakeIngot);
  }
}

void take_ingot(BotFrame& f, FrameInput& input) {
  const float t = f.t();
  // The overlay stays up for the first 1.9 s so that its shot can be taken, then is dismissed
  // once.
  if (t >= 1.9f && !f.bot.overlay_dismissed) {
    f.bot.overlay_dismissed = true;
    f.queue(act::DismissOverlay{});
    bot_log(f.bot, "закрываю оверлей (Enter/клик) и забираю слиток (F)");
  }
  // Interact is held from 1.9 s to 2.7 s without any steering, so the player must still be
  // standing at the smelter.
  if (t >= 1.9f && t < 2.7f) input.interact = true;
  const BuildingState* s = first_building(f.state, BuildingType::smelter);
  // An empty output is taken as the sign that the ingot has been collected, and the shot waits for
  // it.
  if (s && t >= 2.3f && inventory_total(s->output) == 0)
    request_shot(f.bot, f.mode.shot_dir, "06-ingot-collected.png", 0.16f);
  // The voxel part starts after 3.7 s whether or not the ingot was taken.
  if (t >= 3.7f) f.go(kFullWalkToAimStand);
}

}  // namespace

// Runs the step of the current stage. False comes only from the steps that return a value, when
// they give up and head for the report; the rest let their input be written, even if it was left
// at its defaults.
bool full_survival_step(BotFrame& f, FrameInput& input) {
  switch (f.bot.stage) {
    case kFullLookAround: look_around(f); break;
    case kFullPickGatherTarget: pick_gather_target(f); break;
    case kFullWalkToDeposit: walk_to_deposit(f, input); break;
    case kFullGather: gather(f, input); break;
    case kFullHeadForGeneratorSite:
      return head_for_site(f, input, f.bot.generator_site, BuildingType::generator, kGeneratorSites, "место генератора",
                           "ОШИБКА: не найдено место для генератора", true, kFullSelectGenerator,
                           "таймаут дороги к месту генератора");
    case kFullSelectGenerator:
      select_building(f, BuildingType::generator, "03-build-generator.png", 1.2f,
                      "выбираю генератор (1): голограмма впереди персонажа", "ОШИБКА: голограмма генератора невалидна",
                      kFullConfirmGenerator);
      break;
    case kFullConfirmGenerator:
      confirm_building(f, "подтверждаю установку генератора (Enter)", kFullAwaitGenerator);
      break;
    case kFullAwaitGenerator: await_generator(f); break;
    case kFullWalkToGenerator:
      // The offsets put the player at a different side of each machine: to the right of the
      // generator in x, and to the left of the smelter below.
      walk_to_building(f, input, BuildingType::generator, 1.55f, 2.45f, "подхожу к генератору для заправки",
                       kFullFuelGenerator);
      break;
    case kFullFuelGenerator: return fuel_generator(f, input);
    case kFullHeadForSmelterSite:
      return head_for_site(f, input, f.bot.smelter_site, BuildingType::smelter, kSmelterSites, "место печи",
                           "ОШИБКА: не найдено место для печи", false, kFullSelectSmelter,
                           "таймаут дороги к месту печи");
    case kFullSelectSmelter:
      select_building(f, BuildingType::smelter, "03b-build-smelter.png", 1.1f,
                      "выбираю печь (2): голограмма в радиусе энергосети", "ОШИБКА: голограмма печи невалидна",
                      kFullConfirmSmelter);
      break;
    case kFullConfirmSmelter: confirm_building(f, "подтверждаю установку печи (Enter)", kFullAwaitSmelter); break;
    case kFullAwaitSmelter: await_smelter(f); break;
    case kFullWalkToSmelter:
      walk_to_building(f, input, BuildingType::smelter, -1.85f, 2.35f, "подхожу к устью печи", kFullLoadSmelter);
      break;
    case kFullLoadSmelter: return load_smelter(f, input);
    case kFullAwaitIngot: await_ingot(f); break;
    case kFullTakeIngot: take_ingot(f, input); break;
    default: break;  // no step: the all-zero input
  }
  return true;
}

}  // namespace korvan::app
