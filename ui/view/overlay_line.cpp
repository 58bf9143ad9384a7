#include "ui/view/overlay_line.h"

#include "drawing/drawing_surface.h"
#include "geometry/clip.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Lines are handed to the painter cut to the area plus this margin, so that
// far-away end points cost nothing (the footprint is a box per band of rows
// of what is left) and the painter never sees coordinates too large for its
// fixed-point arithmetic.
constexpr double kMargin = 32;
// A line's footprint is a stack of boxes, one per band of this many rows.
constexpr int kFootprintBand = 32;

bool VisiblePart(const OverlayLine& line, double& x1, double& y1, double& x2, double& y2)
{
    x1 = line.x1(); y1 = line.y1(); x2 = line.x2(); y2 = line.y2();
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
    if (x1 == x1_ && y1 == y1_ && x2 == x2_ && y2 == y2_) return;
    changeVisibly([&] { x1_ = x1; y1_ = y1; x2_ = x2; y2_ = y2; });
}

void OverlayLine::setColour(QRgb colour)
{
    if (colour == colour_) return;
    changeVisibly([&] { colour_ = colour; });
}

// The line is handed over whole, whatever part is repainted: cut to that
// part, it would have new end points a rounding error off the line, and a
// pixel on its edge could change sides.
void OverlayLine::paint(QPainter& painter) const
{
    double x1, y1, x2, y2;
    if (!VisiblePart(*this, x1, y1, x2, y2)) return;
    painter.setPen(QPen(QColor(colour_), width_, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// Bands of rows, each with the columns the line covers there, padded by
// its half width: disjoint, sorted boxes, as QRegion::setRects wants them.
QRegion OverlayLine::footprint() const
{
    double x1, y1, x2, y2;
    if (!VisiblePart(*this, x1, y1, x2, y2)) return {};
    const int pad = width_ / 2 + 2;
    const int top = int(std::floor(std::min(y1, y2))) - pad, bottom = int(std::ceil(std::max(y1, y2))) + pad;
    const double dy = y2 - y1, dx = x2 - x1;
    // Where the line crosses row y; rows beyond its ends take the end's x.
    auto xAt = [&](double y) { return dy == 0 ? x1 : x1 + dx * std::clamp((y - y1) / dy, 0.0, 1.0); };
    std::vector<QRect> bands;
    for (int from = top; from <= bottom; from += kFootprintBand) {
        const int to = std::min(bottom, from + kFootprintBand - 1);
        const double a = xAt(from - pad), b = xAt(to + pad);
        const double lo = dy == 0 ? std::min(x1, x2) : std::min(a, b), hi = dy == 0 ? std::max(x1, x2) : std::max(a, b);
        bands.emplace_back(QPoint(int(std::floor(lo)) - pad, from), QPoint(int(std::ceil(hi)) + pad, to));
    }
    QRegion region;
    region.setRects(bands.data(), int(bands.size()));
    return region;
}

QRect OverlayLine::bounds() const
{
    double x1, y1, x2, y2;
    if (!VisiblePart(*this, x1, y1, x2, y2)) return {};
    const int pad = width_ / 2 + 2;
    return QRect(QPoint(int(std::floor(std::min(x1, x2))) - pad, int(std::floor(std::min(y1, y2))) - pad),
                 QPoint(int(std::ceil(std::max(x1, x2))) + pad, int(std::ceil(std::max(y1, y2))) + pad));
}
