// The toolkit has no public way to change a screen's scale while windows
// are open: its per-screen factor (QHighDpiScaling) is private, and after
// it changes each window must be told, as when it moves to another screen,
// and its backing store and native window made the new size, which the
// toolkit leaves as they were since the window's size in design pixels is
// the same. All of that is here.
#include "ui/platform/screen_scale.h"

#include <QApplication>
#include <QBackingStore>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <QtGui/private/qwindow_p.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <cmath>

namespace {

// The factors set here, by the screen's name, as the toolkit keeps them.
QHash<QString, double>& FactorsSet()
{
    static QHash<QString, double> factors;
    return factors;
}

QString KeyOf(const QScreen* screen)
{
    return screen->name().isEmpty() ? QString::number(quintptr(screen)) : screen->name();
}

// The part of the scale that the screen's logical DPI gives, as the toolkit
// takes it from the platform.
double OwnFactorOf(const QScreen* screen)
{
    const QPlatformScreen* platform = screen->handle();
    if (!platform) return 1;
    const QDpi dpi = QPlatformScreen::overrideDpi(platform->logicalDpi());
    return QHighDpiScaling::roundScaleFactor(dpi.first / platform->logicalBaseDpi().first);
}

double FactorOf(const QScreen* screen)
{
    return FactorsSet().value(KeyOf(screen), OwnFactorOf(screen));
}

// What multiplies the screen's factor: the global factor (QT_SCALE_FACTOR)
// and the platform's own ratio (a browser's, a Wayland output's).
double OtherPartsOf(const QScreen* screen)
{
    return screen->devicePixelRatio() / FactorOf(screen);
}

}  // namespace

double OwnScaleOf(const QScreen* screen)
{
    return OtherPartsOf(screen) * OwnFactorOf(screen);
}

double ScaleOf(const QScreen* screen)
{
    return screen->devicePixelRatio();
}

void SetScreenScale(QScreen* screen, double scale)
{
    // Widgets and painters take a device pixel ratio in steps of 1/65536
    // (QPaintDevice::devicePixelRatioFScale); a scale between two steps
    // would be one ratio to the window and another to its backing store.
    scale = std::round(scale * QPaintDevice::devicePixelRatioFScale()) / QPaintDevice::devicePixelRatioFScale();
    if (!screen || scale <= 0 || scale == ScaleOf(screen)) return;
    struct Shown { QWidget* widget; QRect nativeGeometry; };
    QList<Shown> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QWindow* window = widget->windowHandle();
        if (window && window->handle() && window->screen() == screen)
            windows.append({widget, window->handle()->geometry()});
    }
    const double factor = scale / OtherPartsOf(screen);
    FactorsSet().insert(KeyOf(screen), factor);
    QHighDpiScaling::setScreenFactor(screen, factor);
    for (const Shown& shown : windows) {
        QWindow* window = shown.widget->windowHandle();
        // A window that fills the screen keeps filling it; the others keep
        // their size in design pixels.
        QRect native = shown.nativeGeometry;
        if (!(window->windowStates() & (Qt::WindowFullScreen | Qt::WindowMaximized))) {
            native.setSize(QSize(int(std::lround(shown.widget->width() * scale)),
                                 int(std::lround(shown.widget->height() * scale))));
            window->handle()->setGeometry(native);
        }
        QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(window, native);
        if (QBackingStore* store = shown.widget->backingStore()) store->resize(shown.widget->size());
        emit window->screenChanged(screen);
    }
}

QRect DeviceGeometryOf(const QScreen* screen)
{
    return screen->handle() ? screen->handle()->geometry() : QRect();
}

QRect DeviceAvailableGeometryOf(const QScreen* screen)
{
    return screen->handle() ? screen->handle()->availableGeometry() : QRect();
}

QRect DeviceGeometryOf(const QWindow* window)
{
    return window->handle() ? window->handle()->geometry() : QRect();
}

QMargins DeviceFrameMarginsOf(const QWindow* window)
{
    return window->handle() ? window->handle()->frameMargins() : QMargins();
}

void SetDeviceGeometry(QWindow* window, const QRect& geometry)
{
    if (!window->handle()) return;
    // The client area's place, not the frame's, whatever the window was
    // last moved by.
    QWindowPrivate::get(window)->positionPolicy = QWindowPrivate::WindowFrameExclusive;
    window->handle()->setGeometry(geometry);
}

void TakeNativeGeometry(QWindow* window)
{
    if (!window->handle()) return;
    QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
        window, window->handle()->geometry());
}
