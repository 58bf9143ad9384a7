#pragma once

#include "geometry/point.h"
#include "ui/view/overlay_object.h"

#include <QRgb>

// A straight line object: end points in single-precision pixels of the
// area's inner area, which may lie outside it; what lies outside is not seen.
class OverlayLine : public OverlayObject {
public:
    OverlayLine(DrawingArea* area, QRgb colour, int width) : OverlayObject(area), colour_(colour), width_(width) {}

    float x1() const { return x1_; }
    float y1() const { return y1_; }
    float x2() const { return x2_; }
    float y2() const { return y2_; }
    Segment segment() const { return {{x1_, y1_}, {x2_, y2_}}; }
    QRgb colour() const { return colour_; }
    int width() const { return width_; }

    void setStart(float x, float y);
    void setEnd(float x, float y);
    void setEnds(float x1, float y1, float x2, float y2);
    void setSegment(const Segment& s) { setEnds(s.start.x, s.start.y, s.end.x, s.end.y); }
    void setX(float x1, float x2);
    void setColour(QRgb colour);

    void paint(QPainter& painter) const override;
    QRegion footprint() const override;
    QRect bounds() const override;

private:
    float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    QRgb colour_;
    int width_;
};
