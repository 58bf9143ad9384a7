/*
 * Paints the border as two nested one-pixel rings from the widget's current size, leaving the
 * inside untouched.
 */
#include "ui/widgets/sunken_frame.h"

#include <QPainter>

void SunkenFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width(), h = height();
    auto edge = [&](int inset, QColor topLeft, QColor bottomRight) {
        p.fillRect(inset, inset, w - 2 * inset, 1, topLeft);
        p.fillRect(inset, inset, 1, h - 2 * inset, topLeft);
        // Drawn after the dark lines, so the light color takes the shared top-right and
        // bottom-left corners.
        p.fillRect(inset, h - 1 - inset, w - 2 * inset, 1, bottomRight);
        p.fillRect(w - 1 - inset, inset, 1, h - 2 * inset, bottomRight);
    };
    edge(0, QColor(0x80, 0x80, 0x80), QColor(0xFF, 0xFF, 0xFF));
    edge(1, QColor(0x40, 0x40, 0x40), QColor(0xC0, 0xC0, 0xC0));
}
