// The window's scale: how many device pixels show one pixel of the layout.
// It is the scale of the window's screen, which the program sets while it
// runs (platform/screen_scale.h); the layout and every coordinate in it stay
// as they are. What the window itself does when the scale changes: its text
// is hinted as in a window started at the new scale, and the fits of its
// labels are measured again with the faces so hinted.
#include "ui/form1.h"

#include "ui/platform/screen_scale.h"
#include "ui/view/overlay_label.h"
#include "ui/widgets/design_label.h"
#include "ui/widgets/fonts.h"

#include <QEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

double Form1::Scale() const
{
    return devicePixelRatioF();
}

void Form1::ShowAtScale(double scale)
{
    SetScreenScale(screen(), scale);
    FitTextToRatio();
}

bool Form1::event(QEvent* event)
{
    if (event->type() == QEvent::ScreenChangeInternal) {
        FitTextToRatio();
        if (fittedScreen_ && screen() != fittedScreen_ && !windowed_) FollowScreen(screen());
    }
    // The frame is known once the window is shown: where the system draws
    // it (Windows), from the show on, before the window appears; where a
    // window manager adds it, from the first move after. The window fits
    // again with it.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Move) && isVisible() && fittedScreen_ &&
        !fittedWithFrame_ && !windowed_ && windowHandle() && !DeviceFrameMarginsOf(windowHandle()).isNull()) {
        fittedWithFrame_ = true;
        FitToScreen();
        // The show puts the native window where the widget has it.
        if (event->type() == QEvent::Show) TakeNativeGeometry(windowHandle());
    }
    return QWidget::event(event);
}

void Form1::FitTextToRatio()
{
    const QFont::HintingPreference hinting = TextHintingAt(Scale());
    if (hinting != TextHinting()) HintText(hinting);
}

void Form1::HintText(QFont::HintingPreference hinting)
{
    SetTextHinting(hinting);
    auto rehint = [hinting](QWidget* widget) {
        QFont font = widget->font();
        font.setHintingPreference(hinting);
        widget->setFont(font);
    };
    rehint(this);
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (widget->window() != this) continue;  // the dialogs keep the toolkit's own
        bool readout = false;
        for (auto [k, label] : Label5) readout |= label == widget;
        if (auto* label = dynamic_cast<DesignLabel*>(widget)) {
            if (!readout) label->refit(hinting);
        } else if (widget->testAttribute(Qt::WA_SetFont)) {
            rehint(widget);
        }
    }
    RefitReadouts(hinting);
    for (auto [i, letter] : Label2) letter->refit(hinting);
    Label7->refit(hinting);
}

QImage Form1::PictureAtScaleOne()
{
    const QFont::HintingPreference shown = TextHinting(), atOne = TextHintingAt(1);
    if (shown != atOne) HintText(atOne);
    QImage picture(kClientWidth, kClientHeight, QImage::Format_RGB32);
    picture.setDevicePixelRatio(1);
    render(&picture, QPoint(), QRegion(QRect(layoutOrigin_, picture.size())));
    if (shown != atOne) HintText(shown);
    return picture;
}

void Form1::PlaceLayoutAt(QPoint origin)
{
    const QPoint by = origin - layoutOrigin_;
    if (by.isNull()) return;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow()) widget->move(widget->pos() + by);
    }
    layoutOrigin_ = origin;
}

// The largest scale, up to the screen's own, at which the window and its
// frame fit on the screen's free area; in hundredths, and not below the
// lowest the toolkit draws at (a screen too small for the window at that
// scale gets it from the free area's top-left corner).
void Form1::FitToScreen()
{
    QScreen* here = screen();
    fittedScreen_ = here;
    const QRect free = DeviceAvailableGeometryOf(here);
    const QMargins frame = windowHandle() ? DeviceFrameMarginsOf(windowHandle()) : QMargins();
    const double across = double(free.width() - frame.left() - frame.right()) / kClientWidth;
    const double down = double(free.height() - frame.top() - frame.bottom()) / kClientHeight;
    const double fits = std::floor(std::min(across, down) * 100) / 100;
    const double chosen = std::max(LowestScale(), std::min(OwnScaleOf(here), fits));
    ShowAtScale(chosen);
    const QSize device(int(std::lround(kClientWidth * chosen)), int(std::lround(kClientHeight * chosen)));
    const QSize outer = device + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    QRect place(QPoint(), outer);
    place.moveCenter(free.center());
    place.moveTopLeft(QPoint(std::max(free.left(), place.left()), std::max(free.top(), place.top())));
    const QRect client(place.topLeft() + QPoint(frame.left(), frame.top()), device);
    if (windowHandle() && windowHandle()->handle()) SetDeviceGeometry(windowHandle(), client);
    else move(QPoint(int(client.left() / chosen), int(client.top() / chosen)));
}

void Form1::FollowScreen(QScreen* screen)
{
    fittedScreen_ = screen;
    FitToScreen();
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (windowed_ || isFullScreen())
        PlaceLayoutAt(QPoint(std::max(0, (width() - kClientWidth) / 2), std::max(0, (height() - kClientHeight) / 2)));
    else
        PlaceLayoutAt(QPoint());
}
