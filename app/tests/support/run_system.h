// One system run on a bare world, outside any schedule, with its deferred commands applied after each
// run; the system keeps its own state (locals, last-run tick) between runs.
#pragma once

#include "ecs/ecs.h"

namespace korvan::app::testing {

template <auto F>
class SystemRun {
 public:
  void operator()(ecs::World& world) {
    config_.system_->run(world);
    config_.system_->commands().apply(world);
  }

 private:
  ecs::SystemConfig config_ = ecs::system<F>();
};

// The engine's transform propagation, as after Update.
inline void propagate(ecs::World& world) {
  SystemRun<ecs::propagate_transforms> transforms;
  SystemRun<ecs::propagate_visibility> visibility;
  transforms(world);
  visibility(world);
}

}  // namespace korvan::app::testing
