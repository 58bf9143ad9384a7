#pragma once

class QMargins;
class QRect;
class QScreen;
class QWindow;

// The scale of a screen: device pixels per design pixel of the windows on
// it. The toolkit takes it from the screen's settings at start; the program
// may set another while it runs, and every window on the screen follows:
// its size in design pixels stays, its native top-left corner stays, and
// it is drawn afresh at the new scale.

// The scale the screen's own settings give it.
double OwnScaleOf(const QScreen* screen);
// The scale its windows have now.
double ScaleOf(const QScreen* screen);
// Shows every window on the screen at `scale` from now on.
void SetScreenScale(QScreen* screen, double scale);

// The screen's whole area and the part of it that windows may take (without
// the taskbar and docks), in device pixels.
QRect DeviceGeometryOf(const QScreen* screen);
QRect DeviceAvailableGeometryOf(const QScreen* screen);
// Where the window lies on its screen, its client area in device pixels;
// and to put it there.
QRect DeviceGeometryOf(const QWindow* window);
void SetDeviceGeometry(QWindow* window, const QRect& geometry);
// The window and its widget take the place its native window has now, at
// once, rather than when the system's news of it comes.
void TakeNativeGeometry(QWindow* window);
// The frame around the client area, in device pixels: the system's own
// (Windows draws it at the monitor's DPI, whatever the scale) or the window
// manager's, none before either has one.
QMargins DeviceFrameMarginsOf(const QWindow* window);

// The lowest scale the toolkit draws a window at here. Below a device pixel
// ratio of 1 the desktop's painter draws as at 1, so a window shown smaller
// than its own pixels would be cut off; the page's toolkit, built by the
// project, draws at any ratio.
double LowestScale();
