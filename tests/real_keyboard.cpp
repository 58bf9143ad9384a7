/*
 * Presses keys on the X server over a connection of its own, flushing each request because Xlib
 * would otherwise buffer it.
 */
#include "real_keyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

RealKeyboard::RealKeyboard()
    : display_(XOpenDisplay(nullptr))
{
}

RealKeyboard::~RealKeyboard()
{
    if (display_) XCloseDisplay(display_);
}

void RealKeyboard::focus(unsigned long window)
{
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XFlush(display_);
}

void RealKeyboard::tap(unsigned long keysym, bool shift)
{
    if (shift) key(XK_Shift_L, true);
    key(keysym, true);
    key(keysym, false);
    if (shift) key(XK_Shift_L, false);
}

void RealKeyboard::key(unsigned long keysym, bool down)
{
    // A keycode names the key without its modifiers, so a capital needs the shift of tap as well.
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down ? True : False, CurrentTime);
    XFlush(display_);
}
