/*
 * Draws a ring inside its box and reports the pixels it may touch. Painting and footprint take the
 * same circle from box_, so they must change together.
 */
#include "ui/view/overlay_shape.h"

#include "drawing/palette16.h"
#include "geometry/point.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A 30 by 20 box at (0, 0) gives a circle 20 across at (5, 0).
QRectF Circle(const QRectF& box)
{
    const double d = std::min(box.width(), box.height());
    return QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
}

}  // namespace

void OverlayShape::setBox(const QRectF& box)
{
    if (box == box_) return;
    changeVisibly([&] { box_ = box; });
}

void OverlayShape::paint(QPainter& painter) const
{
    painter.setPen(QPen(QColor(Palette16[kLightGrey]), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(Circle(box_));
}

// A ring far away covers nothing that can be seen.
QRegion OverlayShape::footprint() const
{
    const QRectF c = Circle(box_);
    if (!std::isfinite(c.x() + c.y()) || std::fabs(c.x()) > kFar || std::fabs(c.y()) > kFar) return {};
    return QRegion(c.toAlignedRect().adjusted(-2, -2, 2, 2));
}
