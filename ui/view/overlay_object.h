#pragma once

#include <QRegion>

class QPainter;
class DrawingArea;

// An object drawn above the drawing surface inside the drawing area: a
// line, the eraser ring or a label. Clearing the surface leaves it, the
// fill does not see it. Every change that can be seen repaints the part of
// the area it covered before and covers now.
class OverlayObject {
public:
    explicit OverlayObject(DrawingArea* area) : area_(area) {}
    virtual ~OverlayObject() = default;
    OverlayObject(const OverlayObject&) = delete;
    OverlayObject& operator=(const OverlayObject&) = delete;

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);

    // Paints the object, which must not paint outside its footprint.
    virtual void paint(QPainter& painter) const = 0;
    // The pixels of the area the object may cover, in area coordinates, and
    // their bounding box.
    virtual QRegion footprint() const = 0;
    virtual QRect bounds() const { return footprint().boundingRect(); }

protected:
    // Runs `change` and repaints the old and the new footprint, as one
    // request: each request costs the toolkit a union with what it has
    // gathered, and a moved object's two footprints mostly overlap.
    template <class Change>
    void changeVisibly(Change change)
    {
        if (!visible_) {
            change();
            return;
        }
        const QRegion before = footprint();
        change();
        repaint(before | footprint());
    }

private:
    void invalidate() const;
    void repaint(const QRegion& region) const;

    DrawingArea* area_;
    bool visible_ = true;
};
