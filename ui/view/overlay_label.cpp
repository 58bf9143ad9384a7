#include "ui/view/overlay_label.h"

#include "geometry/point.h"
#include "ui/view/direct_paint.h"

#include <QPainter>

#include <cmath>
#include <cstring>

namespace {

// No label can show more than the area's width of text; a name of a million
// characters is laid out only as far as it can be seen.
constexpr int kMostShownCharacters = 2000;

// Control characters are shown as their visible symbols (U+2400..).
QString VisibleText(const QString& text)
{
    QString shown = text.left(kMostShownCharacters);
    for (QChar& c : shown) {
        if (c.unicode() < 0x20) c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7F) c = QChar(0x2421);
    }
    return shown;
}

}  // namespace

OverlayLabel::OverlayLabel(DrawingArea* area, const QString& name, int index, const DesignText& design, QRgb text,
                           QRgb background)
    : OverlayObject(area), name_(name), index_(index), design_(design), textColour_(text), background_(background)
{
    setText(QString());
}

void OverlayLabel::setText(const QString& text)
{
    if (text == text_ && !size_.isEmpty()) return;
    changeVisibly([&] {
        text_ = text;
        shownText_ = VisibleText(text);
        layOut();
    });
}

void OverlayLabel::refit(QFont::HintingPreference hinting)
{
    changeVisibly([&] {
        design_.refit(hinting);
        layOut();
    });
}

void OverlayLabel::layOut()
{
    size_ = QSizeF(design_.boxOf(shownText_));
    textLeft_ = design_.textLeft(shownText_, int(size_.width()));
    inksInside_ = design_.inksInside(shownText_, int(size_.width()));
    ink_ = QImage();
}

void OverlayLabel::move(float left, float top)
{
    if (QPointF(left, top) == position_) return;
    changeVisibly([&] { position_ = QPointF(left, top); });
}

// Where the painter's pixels can be written directly, the box is painted
// once into an image of the same format and copied from there at every
// repaint: laying the glyphs out and blending them costs several times
// the copy, and a drag repaints the letters at every step. The box's
// corner lies on whole pixels, so the copy is what painting the box there
// gives.
void OverlayLabel::paint(QPainter& painter) const
{
    if (footprint().isEmpty()) return;
    const QPoint topLeft(int(std::nearbyint(position_.x())), int(std::nearbyint(position_.y())));
    const DirectTarget target = DirectTargetOf(painter);
    if (!target.image) {
        paintBox(painter, topLeft);
        return;
    }
    if (ink_.format() != target.image->format() || ink_.size() != size_.toSize()) {
        ink_ = QImage(size_.toSize(), target.image->format());
        QPainter inkPainter(&ink_);
        paintBox(inkPainter, QPoint(0, 0));
    }
    const QPoint inImage = topLeft + target.offset;
    ForEachRepaintedPart(target, QRect(topLeft, ink_.size()), [&](const QRect& part) {
        const std::size_t bytes = std::size_t(part.width()) * sizeof(QRgb);
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::memcpy(target.image->scanLine(y) + std::size_t(part.left()) * sizeof(QRgb),
                        ink_.constScanLine(y - inImage.y()) + std::size_t(part.left() - inImage.x()) * sizeof(QRgb),
                        bytes);
    });
}

// Glyphs that would reach beyond the box are cut at it, so that a label
// leaves nothing behind where it stood when it moves or hides. Where the ink
// is known to lie inside, nothing is cut: a cut glyph takes a slower road
// to the screen at every repaint.
void OverlayLabel::paintBox(QPainter& painter, QPoint topLeft) const
{
    const QRect box(topLeft, size_.toSize());
    painter.fillRect(box, QColor(background_));
    const bool cut = !inksInside_ || painter.device()->devicePixelRatio() != 1;
    if (cut) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    painter.setPen(QColor(textColour_));
    painter.setFont(design_.font());
    // On the baseline, as the design measured the text's ink: a line laid
    // out with glyphs from a fallback face may stand lower under its top.
    painter.drawText(QPointF(box.left() + textLeft_, box.top() + design_.baseline()), shownText_);
    if (cut) painter.restore();
}

// A label far away covers nothing that can be seen.
QRegion OverlayLabel::footprint() const
{
    const QPointF p = position_;
    if (!std::isfinite(p.x() + p.y()) || std::fabs(p.x()) > kFar || std::fabs(p.y()) > kFar) return {};
    return QRegion(QRectF(QPointF(std::nearbyint(p.x()), std::nearbyint(p.y())), size_).toAlignedRect());
}
