/*
 * Draws a straight overlay line and reports the pixels it may touch, as a close-fitting region and
 * as one box. The setters for the ends all pass through setEnds, which, like setColour, drops a
 * call that changes nothing and makes a real change inside changeVisibly. Painting, region and box
 * all start from the same clipped segment, so they agree on which part of the line counts.
 */
#include "ui/overlay_line.h"

#include "drawing/drawing_surface.h"
#include "geometry/clip.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Lines are handed to the painter cut to the area plus this margin, so that
// far-away end points cost nothing and draw nothing wrong.
constexpr double kMargin = 32;
// A line's footprint is a chain of boxes this long along the line.
constexpr double kFootprintStep = 24;

bool VisiblePart(const OverlayLine& line, double& x1, double& y1, double& x2, double& y2)
{
    x1 = line.x1(); y1 = line.y1(); x2 = line.x2(); y2 = line.y2();
    // One sum tests all four: an infinite or NaN coordinate leaves it non-finite, and such a line
    // paints nothing and covers nothing.
    if (!std::isfinite(x1 + y1 + x2 + y2)) return false;
    return ClipSegmentToBox(x1, y1, x2, y2, -kMargin, -kMargin,
                            DrawingSurface::kWidth + kMargin, DrawingSurface::kHeight + kMargin);
}

}  // namespace

void OverlayLine::setStart(float x, float y)
{
    setEnds(x, y, x2_, y2_);
}

void OverlayLine::setEnd(float x, float y)
{
    setEnds(x1_, y1_, x, y);
}

void OverlayLine::setX(float x1, float x2)
{
    setEnds(x1, y1_, x2, y2_);
}

void OverlayLine::setEnds(float x1, float y1, float x2, float y2)
{
    // NaN never equals itself, so a line holding one passes this test every time.
    if (x1 == x1_ && y1 == y1_ && x2 == x2_ && y2 == y2_) return;
    changeVisibly([&] { x1_ = x1; y1_ = y1; x2_ = x2; y2_ = y2; });
}

void OverlayLine::setColour(QRgb colour)
{
    if (colour == colour_) return;
    changeVisibly([&] { colour_ = colour; });
}

void OverlayLine::paint(QPainter& painter) const
{
    double x1, y1, x2, y2;
    if (!VisiblePart(*this, x1, y1, x2, y2)) return;
    painter.setPen(QPen(QColor(colour_), width_, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

QRegion OverlayLine::footprint() const
{
    double x1, y1, x2, y2;
    if (!VisiblePart(*this, x1, y1, x2, y2)) return {};
    // Half the pen width plus 2 pixels to spare for round caps and soft edges: width 3 gives 3.
    const int pad = width_ / 2 + 2;
    const double length = std::hypot(x2 - x1, y2 - y1);
    // A length of 60 gives 3 boxes of 20 each; a line of no length still gets one, for its dot.
    const int steps = std::max(1, int(std::ceil(length / kFootprintStep)));
    QRegion region;
    for (int i = 0; i < steps; ++i) {
        const double ax = x1 + (x2 - x1) * i / steps, ay = y1 + (y2 - y1) * i / steps;
        const double bx = x1 + (x2 - x1) * (i + 1) / steps, by = y1 + (y2 - y1) * (i + 1) / steps;
        const QRect box(QPoint(int(std::floor(std::min(ax, bx))) - pad, int(std::floor(std::min(ay, by))) - pad),
                        QPoint(int(std::ceil(std::max(ax, bx))) + pad, int(std::ceil(std::max(ay, by))) + pad));
        region += box;
    }
    return region;
}

// Clipping and pad must stay as in footprint(), or the box could miss part of that region.
QRect OverlayLine::bounds() const
{
    double x1, y1, x2, y2;
    if (!VisiblePart(*this, x1, y1, x2, y2)) return {};
    const int pad = width_ / 2 + 2;
    return QRect(QPoint(int(std::floor(std::min(x1, x2))) - pad, int(std::floor(std::min(y1, y2))) - pad),
                 QPoint(int(std::ceil(std::max(x1, x2))) + pad, int(std::ceil(std::max(y1, y2))) + pad));
}
