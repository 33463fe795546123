// Where a loaded ad is on its way to the screen. An ad is shown at most once.
#pragma once

enum class AdPhase {
  Ready,          // loaded, not shown yet
  ShowRequested,  // Show() called, waiting for the next frame to cover the screen
  Showing,        // covers the screen
  Done,           // closed or failed to show
};
