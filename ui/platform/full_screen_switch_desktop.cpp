/*
 * Leaves filling the screen to the window by answering false.
 */
#include "ui/platform/full_screen_switch.h"

bool SwitchPlatformFullScreen()
{
    return false;
}
