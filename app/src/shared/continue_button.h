// The marker of the stage-complete overlay's continue button: the HUD spawns it and the overlays read
// its clicks, and the overlays' module is below the HUD's, so the marker sits between them.
#pragma once

namespace korvan::app {

// The continue button of the stage-complete overlay; its interaction state is the UI layer's.
struct ContinueButton {};

}  // namespace korvan::app
