/*
 * Runs the frame loop over one world and its three schedules. update() is the single path for a
 * frame, used by both run_frames() and the wall-clock loop in run(), and both stop once it has
 * recorded an exit code.
 */
#include "ecs/app.h"

#include <chrono>
#include <cmath>

#include "ecs/transform.h"

namespace korvan::ecs {

App::App() {
  world_.insert_resource(Time{});
  ecs::add_event<AppExit>(world_);
  post_update_.configure_sets({Label("Propagate")});
  post_update_.add(world_, Label("Propagate"), system<propagate_transforms>());
  post_update_.add(world_, Label("Propagate"), system<propagate_visibility>());
}

void App::run_startup() {
  if (started_) return;
  started_ = true;
  startup_.run(world_);
}

void App::update(float delta) {
  run_startup();
  if (!std::isfinite(delta) || delta < 0.0f) delta = 0.0f;
  // Ageing comes before the systems run, so events sent during start-up are still readable in the
  // first frame.
  world_.run_frame_hooks();
  Time& time = *world_.resource<Time>();
  time.delta = delta;
  time.elapsed += delta;
  time.frame += 1;
  update_.run(world_);
  post_update_.run(world_);

  if (Events<AppExit>* exits = world_.resource<Events<AppExit>>()) {
    EventReader<AppExit> reader(*exits, exit_cursor_);
    for (const AppExit& e : reader.read())
      if (!exit_code_ || (*exit_code_ == 0 && e.code != 0)) exit_code_ = e.code;
  }
}

std::uint64_t App::run_frames(std::uint64_t frames, float delta) {
  std::uint64_t n = 0;
  while (n < frames && !exit_code_) {
    update(delta);
    ++n;
  }
  return n;
}

int App::run() {
  if (runner_) return runner_(*this);
  using Clock = std::chrono::steady_clock;
  // Taken before start-up, so the first frame's delta includes the time start-up took.
  auto last = Clock::now();
  run_startup();
  while (!exit_code_) {
    const auto now = Clock::now();
    update(std::chrono::duration<float>(now - last).count());
    last = now;
  }
  return *exit_code_;
}

std::string App::describe() const { return startup_.describe() + update_.describe() + post_update_.describe(); }

}  // namespace korvan::ecs
