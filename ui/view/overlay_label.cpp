#include "ui/view/overlay_label.h"

#include "geometry/point.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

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

OverlayLabel::OverlayLabel(DrawingArea* area, const QString& name, int index, const QFont& font, QRgb text,
                           QRgb background)
    : OverlayObject(area), name_(name), index_(index), font_(font), textColour_(text), background_(background)
{
    setText(QString());
}

void OverlayLabel::setText(const QString& text)
{
    if (text == text_ && !size_.isEmpty()) return;
    changeVisibly([&] {
        text_ = text;
        shownText_ = VisibleText(text);
        layout_ = QStaticText(shownText_);
        layout_.setTextFormat(Qt::PlainText);
        layout_.prepare(QTransform(), font_);
        const QFontMetricsF metrics(font_);
        // An empty label keeps a width of 4 pixels, as the name label has
        // before the first print.
        size_ = QSizeF(std::max(4.0, std::ceil(metrics.horizontalAdvance(shownText_))), std::ceil(metrics.height()));
    });
}

void OverlayLabel::move(float left, float top)
{
    if (QPointF(left, top) == position_) return;
    changeVisibly([&] { position_ = QPointF(left, top); });
}

void OverlayLabel::paint(QPainter& painter) const
{
    if (footprint().isEmpty()) return;
    const QRectF shown(QPointF(std::nearbyint(position_.x()), std::nearbyint(position_.y())), size_);
    painter.fillRect(shown, QColor(background_));
    painter.setPen(QColor(textColour_));
    painter.setFont(font_);
    painter.drawStaticText(shown.topLeft(), layout_);
}

// A label far away covers nothing that can be seen.
QRegion OverlayLabel::footprint() const
{
    const QPointF p = position_;
    if (!std::isfinite(p.x() + p.y()) || std::fabs(p.x()) > kFar || std::fabs(p.y()) > kFar) return {};
    return QRegion(QRectF(QPointF(std::nearbyint(p.x()), std::nearbyint(p.y())), size_).toAlignedRect());
}
