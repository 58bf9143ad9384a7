#pragma once

#include "geometry/point.h"
#include "ui/view/overlay_object.h"

#include <QRgb>

// The mark of the vertex the keys move: a ring around it in the colour of
// the keyboard focus, with a white edge on both sides so that it shows on
// the sectors and on the black sides alike. It lies above every other
// object and is no part of the drawing surface.
class OverlayFocusMark : public OverlayObject {
public:
    static constexpr int kRadius = 14;  // pixels, to the middle of the ring

    OverlayFocusMark(DrawingArea* area, QRgb colour) : OverlayObject(area), colour_(colour) {}

    Point centre() const { return centre_; }
    void setCentre(Point centre);

    void paint(QPainter& painter) const override;
    QRegion footprint() const override;

private:
    Point centre_;
    QRgb colour_;
};
