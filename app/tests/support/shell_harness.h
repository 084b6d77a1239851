// The shell built headless, driven frame by frame with injected key and mouse states.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "actors/actor_resources.h"
#include "gameplay/gameplay_resources.h"
#include "main/schedules.h"
#include "render/ecs_components.h"
#include "shared/resources.h"
#include "support/temp_dir.h"
#include "voxel/voxel_resources.h"
#include "window/input.h"

namespace korvan::app::testing {

namespace fs = std::filesystem;

inline constexpr float kFrame = 1.0f / 60;

struct Shell {
  TempDir dir;
  ecs::App app;
  ecs::EventId seen = 0;

  // With `first_frame` false only the start-up chain runs, so the world is as start-up leaves it. With a
  // renderer (one without a GPU will do) the scene's meshes are made as in a window.
  explicit Shell(bool bot = false, bool first_frame = true, render::Renderer* renderer = nullptr) {
    Mode m;
    m.save_path = dir.path / "savegame.json";
    m.bot_save_path = dir.path / "savegame.bot.json";
    m.shot_dir = dir.path / "shots";
    m.bot = bot;
    StartSources s = real_sources();
    s.probe = [](const fs::path&) { return PathProbe::Absent; };
    s.create_dirs = [](const fs::path&) { return std::optional<std::string>(); };
    build_app(app, m, std::move(s));
    app.insert_resource(window::Input{});
    if (renderer) app.insert_resource(render::RenderContext{renderer});
    if (first_frame) app.update(kFrame);  // start-up: a new game, and its first frame
    else app.run_startup();
    toasts();
  }

  template <class T>
  T& res() {
    return *app.world().resource<T>();
  }
  GameState& state() { return res<Game>().state; }
  window::Input& input() { return res<window::Input>(); }
  const Mode& mode() { return res<Mode>(); }

  // One frame with these keys going down at its start (and held through it); they are let go after it.
  void tap(std::initializer_list<int> keys, float dt = kFrame) {
    input().begin_frame();
    for (int k : keys) input().key_down(k);
    app.update(dt);
    for (int k : keys) input().key_up(k);
  }
  // One frame that applies these actions (queued as if by the input).
  void act(std::vector<GameAction> actions, float dt = kFrame) {
    input().begin_frame();
    auto& q = res<Intent>().actions;
    q.insert(q.end(), actions.begin(), actions.end());
    app.update(dt);
  }
  // The toasts sent since the last call.
  std::vector<ToastEvent> toasts() {
    std::vector<ToastEvent> out;
    auto& q = res<ecs::Events<ToastEvent>>();
    for (ecs::EventId id = std::max(seen, q.oldest_id()); id < q.next_id(); ++id)
      if (const ToastEvent* t = q.find(id)) out.push_back(*t);
    seen = q.next_id();
    return out;
  }
};

}  // namespace korvan::app::testing
