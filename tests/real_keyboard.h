#pragma once

struct _XDisplay;

// The X server's own keyboard, pressed through the XTest extension: the
// keys reach the program exactly as a pupil's do.
class RealKeyboard {
public:
    RealKeyboard();
    ~RealKeyboard();
    RealKeyboard(const RealKeyboard&) = delete;
    RealKeyboard& operator=(const RealKeyboard&) = delete;

    // The keys go to this window from now on, as after a click on it.
    void focus(unsigned long window);
    // Presses and releases the key of an X keysym, with Shift held if asked.
    void tap(unsigned long keysym, bool shift = false);

private:
    void key(unsigned long keysym, bool down);

    _XDisplay* display_;
};
