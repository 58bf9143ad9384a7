/*
 * Moves and presses the X server's pointer over a connection of its own, flushing each event so
 * that it does not wait in Xlib's buffer; whole gestures run from a timer.
 */
#include "real_pointer.h"

#include <QTest>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

RealPointer::RealPointer()
    : display_(XOpenDisplay(nullptr))
{
}

RealPointer::~RealPointer()
{
    if (display_) XCloseDisplay(display_);
}

void RealPointer::moveTo(QPoint screen)
{
    // Screen -1 is the one the pointer is on.
    XTestFakeMotionEvent(display_, -1, screen.x(), screen.y(), CurrentTime);
    XFlush(display_);
}

void RealPointer::press(int button)
{
    XTestFakeButtonEvent(display_, unsigned(button), True, CurrentTime);
    XFlush(display_);
}

void RealPointer::release(int button)
{
    XTestFakeButtonEvent(display_, unsigned(button), False, CurrentTime);
    XFlush(display_);
}

QPoint RealPointer::position() const
{
    Window root, child;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return {rootX, rootY};
}

void RealPointer::play(const std::vector<std::function<void()>>& steps, int intervalMs)
{
    std::size_t next = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (next < steps.size()) steps[next++]();
    });
    timer.start(intervalMs);
    // Waiting ends after 2000 rounds of 5 ms even if steps remain.
    for (int waited = 0; next < steps.size() && waited < 10000; waited += 5) QTest::qWait(5);
    // Leaves the program time to handle the last step's events, 80 ms at the default interval.
    QTest::qWait(4 * intervalMs);
}
