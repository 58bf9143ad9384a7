/*
 * Passes an object's repaint requests to its drawing area.
 */
#include "ui/view/overlay_object.h"

#include "ui/view/drawing_area.h"

void OverlayObject::setVisible(bool visible)
{
    if (visible == visible_) return;
    // Hiding must ask before the flag drops, as invalidate() skips hidden objects.
    if (visible_) invalidate();
    visible_ = visible;
    invalidate();
}

void OverlayObject::invalidate() const
{
    if (visible_) repaint(footprint());
}

void OverlayObject::repaint(const QRegion& region) const
{
    area_->repaintObject(*this, region);
}
