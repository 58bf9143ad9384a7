#pragma once

#include "ui/view/overlay_object.h"

#include <QRectF>

// The eraser ring: the largest circle that fits its box, centred in it,
// with a 1-pixel light grey outline and a transparent inside.
class OverlayShape : public OverlayObject {
public:
    using OverlayObject::OverlayObject;

    QRectF box() const { return box_; }
    void setBox(const QRectF& box);

    void paint(QPainter& painter) const override;
    QRegion footprint() const override;

private:
    QRectF box_;
};
