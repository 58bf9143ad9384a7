#pragma once

// Who fills the screen at F11. On the desktop the window does it itself
// (ui/full_screen.cpp). In the browser the page does, through the browser's
// full-screen mode, and the window follows the page's new size as it
// follows any other.

// Asks the platform to fill the screen, or to stop filling it; false where
// the window is to do it itself.
bool SwitchPlatformFullScreen();
