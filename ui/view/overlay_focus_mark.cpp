/*
 * Strokes one circle twice, wide then narrow, and reports the square of pixels those strokes can
 * touch.
 */
#include "ui/view/overlay_focus_mark.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int kEdgeWidth = 7;  // the white edge, under the coloured ring
constexpr int kRingWidth = 3;

}  // namespace

void OverlayFocusMark::setCentre(Point centre)
{
    if (centre == centre_) return;
    changeVisibly([&] { centre_ = centre; });
}

void OverlayFocusMark::paint(QPainter& painter) const
{
    const QPointF c(centre_.x, centre_.y);
    painter.setBrush(Qt::NoBrush);
    // White goes first: drawn second, it would cover the ring. It shows (7 - 3) / 2 = 2 pixels on
    // each side.
    painter.setPen(QPen(Qt::white, kEdgeWidth));
    painter.drawEllipse(c, kRadius, kRadius);
    painter.setPen(QPen(QColor(colour_), kRingWidth));
    painter.drawEllipse(c, kRadius, kRadius);
}

// A mark far away covers nothing that can be seen.
QRegion OverlayFocusMark::footprint() const
{
    // A NaN or infinite coordinate makes the sum non-finite, so neither reaches lround().
    if (!std::isfinite(centre_.x + centre_.y) || std::fabs(centre_.x) > kFar || std::fabs(centre_.y) > kFar) return {};
    // 14 + 3 + 2 = 19, a 39-pixel square; the 2 makes up for the half pixel dropped by 7 / 2 and
    // the centre's rounding.
    const int reach = kRadius + kEdgeWidth / 2 + 2;
    const QPoint c(int(std::lround(centre_.x)), int(std::lround(centre_.y)));
    return QRegion(c.x() - reach, c.y() - reach, 2 * reach + 1, 2 * reach + 1);
}
