// The page switches itself in and out of the browser's full-screen mode
// when the module's orvaneToggleFullScreen is called (web/index.html): a
// key press of the pupil's, which the browser requires for it, is going on.
#include "ui/platform/full_screen_switch.h"

#include <emscripten/val.h>

bool SwitchPlatformFullScreen()
{
    const emscripten::val toggle = emscripten::val::module_property("orvaneToggleFullScreen");
    if (!toggle.isUndefined()) toggle();
    return true;
}
