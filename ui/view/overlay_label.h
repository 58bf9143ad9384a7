#pragma once

#include "ui/view/overlay_object.h"
#include "ui/widgets/design_text.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QString>

// A text label inside the drawing area: opaque background, sized to its
// text as the design face would size it (DesignText), placed by its top-left
// corner in single-precision pixels. Unlike lines it takes mouse presses
// (the area asks labelAt()).
class OverlayLabel : public OverlayObject {
public:
    OverlayLabel(DrawingArea* area, const QString& name, int index, const DesignText& design, QRgb text,
                 QRgb background);

    const QString& name() const { return name_; }
    int index() const { return index_; }
    const QString& text() const { return text_; }
    QPointF position() const { return position_; }
    QRectF box() const { return QRectF(position_, size_); }
    const QFont& font() const { return design_.font(); }
    const DesignText& design() const { return design_; }
    // Letters 3..8 show the four-headed pointer while it rests on them.
    Qt::CursorShape pointerShape() const { return pointerShape_; }

    void setText(const QString& text);
    void move(float left, float top);
    void setPointerShape(Qt::CursorShape shape) { pointerShape_ = shape; }
    // The fit measured again for glyphs hinted so.
    void refit(QFont::HintingPreference hinting);

    void paint(QPainter& painter) const override;
    QRegion footprint() const override;
    // The box with its background and text, its top-left corner at `topLeft`;
    // nothing is painted outside it.
    void paintBox(QPainter& painter, QPoint topLeft) const;

private:
    void layOut();

    QString name_;
    int index_;
    DesignText design_;
    QRgb textColour_, background_;
    QString text_;
    QString shownText_;  // as much of the text as can be seen, controls made visible
    double textLeft_ = 0;
    bool inksInside_ = true;  // at one device pixel a pixel
    QPointF position_;
    QSizeF size_;
    // The box as paintBox() paints it, in the format of the image last
    // painted into; made again when the text changes.
    mutable QImage ink_;
    Qt::CursorShape pointerShape_ = Qt::ArrowCursor;
};
