// Everything the core event feedback writes, gathered for tests that hand it events one by one.
#pragma once

#include <vector>

#include "gameplay/event_feedback.h"

namespace korvan::app::testing {

struct FeedbackSink {
  std::vector<ToastEvent> toasts;
  CameraRig rig;
  VoxelDirty dirty{{}, false};
  EventCounters counters;
  Overlay overlay;
  M4Overlay m4;
  LaunchFx launch;
  FeedbackTargets targets(FeedbackScene* scene = nullptr) {
    return {toasts, rig, dirty, counters, overlay, m4, launch, scene};
  }
};

}  // namespace korvan::app::testing
