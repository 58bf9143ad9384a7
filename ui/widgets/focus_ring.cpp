/*
 * Frames one widget according to the events of another: key presses and focus changes decide
 * whether the ring shows, and painting fills four strips along its edges.
 */
#include "ui/widgets/focus_ring.h"

#include <QEvent>
#include <QPainter>

FocusRing::FocusRing(QWidget* parent, QWidget* around, QWidget* watched)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Read once, in the coordinates of around's parent, so later moves are not followed.
    setGeometry(around->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth));
    hide();
    lower();
    watched->installEventFilter(this);
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor colour = palette().color(QPalette::Highlight);
    const int w = width(), h = height();
    painter.fillRect(0, 0, w, kWidth, colour);
    painter.fillRect(0, h - kWidth, w, kWidth, colour);
    painter.fillRect(0, kWidth, kWidth, h - 2 * kWidth, colour);
    painter.fillRect(w - kWidth, kWidth, kWidth, h - 2 * kWidth, colour);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* window = static_cast<QWidget*>(watched)->window();
    switch (event->type()) {
    case QEvent::KeyPress:
        // Set before falling through, so the test below succeeds even when a click gave the focus.
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        [[fallthrough]];
    case QEvent::FocusIn:
        setVisible(window->testAttribute(Qt::WA_KeyboardFocusChange));
        break;
    case QEvent::FocusOut:
        hide();
        break;
    default:
        break;
    }
    // The watched widget still gets the event.
    return false;
}
