// F11: the window fills the screen it is on, at the largest scale at which
// the layout fits, the layout in the middle of a margin of the window's own
// background; F11 again, or Escape where the drawing area does not take it,
// brings back the window as it was. Only the window's size and scale change:
// the lesson, a held press, an open dialog and the focus go on.
#include "ui/form1.h"

#include "ui/platform/full_screen_switch.h"
#include "ui/platform/screen_scale.h"

#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

void Form1::keyPressEvent(QKeyEvent* event)
{
    // A held F11 repeats: only the first press switches.
    if (event->key() == Qt::Key_F11 && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat()) ToggleFullScreen();
        return;
    }
    if (event->key() == Qt::Key_Escape && isFilling()) {
        if (!event->isAutoRepeat()) LeaveFullScreen();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form1::ToggleFullScreen()
{
    if (SwitchPlatformFullScreen()) return;
    if (isFilling()) LeaveFullScreen();
    else EnterFullScreen();
}

// The window fills the screen first and then takes the new scale, so that
// the window manager keeps the window's place and size as they were, to be
// restored as they were.
void Form1::EnterFullScreen()
{
    if (!windowHandle()) return;
    windowed_ = WindowedPlace{DeviceGeometryOf(windowHandle()), Scale()};
    const QRect whole = DeviceGeometryOf(screen());
    const double scale =
        std::max(LowestScale(), std::min(double(whole.width()) / kClientWidth, double(whole.height()) / kClientHeight));
    showFullScreen();
    ShowAtScale(scale);
}

void Form1::LeaveFullScreen()
{
    const WindowedPlace was = *windowed_;
    windowed_.reset();
    showNormal();
    ShowAtScale(was.scale);
    SetDeviceGeometry(windowHandle(), was.deviceGeometry);
    PlaceLayoutAt(QPoint());
}
