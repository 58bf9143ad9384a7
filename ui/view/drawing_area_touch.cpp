// Touch on the drawing area. One finger, or a pen, works as the left mouse
// button: the area leaves a touch of one point to the toolkit, which turns
// it into mouse events, so vertices, strokes, lines and letters go the
// mouse's way. Only a second finger is taken here, as the right button: it
// goes down when the finger lands, next to a first finger or with it, and
// up when it lifts, through the same mouse handlers as the right button,
// and where the mouse pointer is, as a mouse's right button would.
#include "ui/view/drawing_area.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>

bool DrawingArea::touchEvent(QTouchEvent* touch)
{
    // Only the points of this touch that the area took come here; the first
    // finger's stay with the toolkit's mouse emulation, and so does every
    // update, which must keep the first finger moving.
    touch->ignore();
    // Two fingers on a touchpad scroll; only a touchscreen taps here.
    if (touch->device()->type() != QInputDevice::DeviceType::TouchScreen) return false;

    auto rightButton = [&](QEvent::Type type) {
        // With the first finger down the pointer is where that finger is.
        const QPointF at = QGuiApplication::mouseButtons() != Qt::NoButton || touch->points().isEmpty()
                               ? lastPointer_
                               : touch->points().first().position();
        const Qt::MouseButtons held =
            QGuiApplication::mouseButtons() | (type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton);
        QMouseEvent mouse(type, at, mapToGlobal(at), Qt::RightButton, held, QGuiApplication::keyboardModifiers(),
                          touch->pointingDevice());
        QCoreApplication::sendEvent(this, &mouse);
    };

    switch (touch->type()) {
    case QEvent::TouchBegin: {
        // Two points at once, or a point while the first finger holds the
        // left button.
        const bool second = touch->pointCount() >= 2 || (QGuiApplication::mouseButtons() & Qt::LeftButton);
        if (!second || secondFingerDown_) return false;
        touch->accept();
        secondFingerDown_ = true;
        rightButton(QEvent::MouseButtonPress);
        return true;
    }
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (secondFingerDown_) {
            secondFingerDown_ = false;
            rightButton(QEvent::MouseButtonRelease);
        }
        return false;
    default:
        return false;
    }
}
