#include "ui/view/overlay_line.h"

#include "drawing/drawing_surface.h"
#include "drawing/wide_line.h"
#include "geometry/clip.h"
#include "ui/view/direct_paint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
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
    if (!std::isfinite(double(line.x1()) + line.y1() + line.x2() + line.y2())) return false;
    const std::optional<ClippedSegment> part = ClipSegmentToBox(
        line.segment(), {-kMargin, -kMargin, DrawingSurface::kWidth + kMargin, DrawingSurface::kHeight + kMargin});
    if (!part) return false;
    x1 = part->x1; y1 = part->y1; x2 = part->x2; y2 = part->y2;
    return true;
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

// Wide lines at one device pixel a pixel are rasterized here, row by row
// and only within the repainted part: the toolkit's stroker builds the
// round ends of every line as curves and fills the outline through the
// clip of the whole repaint, a large share of a drag step. Whatever part is
// repainted, the rows come from the whole line, never from a piece cut to
// that part, so that a pixel on its edge cannot change sides. Thin lines
// and scaled painters keep the toolkit's own stroke. A line of no length
// shows nothing, as the toolkit's stroke of one shows nothing.
void OverlayLine::paint(QPainter& painter) const
{
    double x1, y1, x2, y2;
    if (!VisiblePart(*this, x1, y1, x2, y2) || (x1 == x2 && y1 == y2)) return;
    const WideLine line(x1, y1, x2, y2, width_);
    const DirectTarget target = width_ >= 2 && qAlpha(colour_) == 255 ? DirectTargetOf(painter) : DirectTarget();
    if (target.image) {
        uchar* const bits = target.image->bits();
        const qsizetype stride = target.image->bytesPerLine();
        const QRect box(QPoint(line.left(), line.top()), QPoint(line.right(), line.bottom()));
        ForEachRepaintedPart(target, box, [&](const QRect& part) {
            for (int y = part.top(); y <= part.bottom(); ++y) {
                const auto [first, last] = line.row(y - target.offset.y());
                const int from = std::max(first + target.offset.x(), part.left());
                const int to = std::min(last + target.offset.x(), part.right());
                if (from <= to) std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + from, to - from + 1, colour_);
            }
        });
        return;
    }
    const QTransform& transform = painter.deviceTransform();
    if (width_ < 2 || transform.type() > QTransform::TxTranslate || qAlpha(colour_) != 255) {
        painter.setPen(QPen(QColor(colour_), width_, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        return;
    }
    // Any other device, or a painter clipped by its user: the same rows, as
    // rectangles through the painter.
    for (int y = line.top(); y <= line.bottom(); ++y) {
        const auto [first, last] = line.row(y);
        if (first <= last) painter.fillRect(QRect(first, y, last - first + 1, 1), QColor(colour_));
    }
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
