#include "ui/widgets/design_text.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The pixels the text inks when drawn from x = 0 on the baseline y = 0.
QRect InkOf(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    const int margin = int(std::ceil(metrics.height()));
    QImage image(int(std::ceil(metrics.horizontalAdvance(text))) + 2 * margin, 3 * margin,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(margin, 2 * margin), text);
    painter.end();
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 0) ink |= QRect(x, y, 1, 1);
    }
    return ink.translated(-margin, -2 * margin);
}

// A face at 100 % is the face as it is, which the window has loaded for its
// measure already; asked for by that stretch, Qt would load it once more.
void SetStretch(QFont& font, int stretch)
{
    font.setStretch(stretch == 100 ? int(QFont::AnyStretch) : stretch);
}

// The face stretched to the box's width, less where the caption's ink
// would be wider than the box; and its ink so.
QRect StretchAcross(QFont& font, const QString& caption, int width)
{
    const double advance = QFontMetricsF(font).horizontalAdvance(caption);
    if (advance <= 0) return InkOf(font, caption);
    // Each stretch is a font of its own to find and load: only the ones
    // tried are inked.
    int stretch = std::clamp(int(std::lround(100 * width / advance)), 1, 4000);
    SetStretch(font, stretch);
    QRect ink = InkOf(font, caption);
    while (stretch > 1 && ink.width() > width) {
        SetStretch(font, --stretch);
        ink = InkOf(font, caption);
    }
    return ink;
}

}  // namespace

DesignText::DesignText(const QFont& face, const QString& caption, QSize box)
    : face_(face), caption_(caption), box_(box)
{
    fit();
}

void DesignText::refit(QFont::HintingPreference hinting)
{
    face_.setHintingPreference(hinting);
    fit();
    if (capitalsHeight_ > 0) keepCapitalsWithin(capitalsHeight_);
}

void DesignText::fit()
{
    const QString& caption = caption_;
    const QSize box = box_;
    font_ = face_;
    height_ = box.height();
    advances_.clear();
    widthPerAdvance_ = 1;
    shift_ = 0;
    QRect ink = StretchAcross(font_, caption, box.width());
    // A stand-in whose glyphs reach further above and below the baseline
    // than the design face's box is high (a tail, a tall accent, a glyph
    // from a face of other proportions) is set smaller, so that no part of
    // the caption is cut off by its box.
    while (ink.height() > height_ && font_.pixelSize() > 1) {
        font_.setPixelSize(font_.pixelSize() - 1);
        ink = StretchAcross(font_, caption, box.width());
    }
    // QFont stretches in whole percent; the rest of the scale is left to
    // widthPerAdvance_, so that the caption's box is exactly the layout's.
    const QFontMetricsF stretched(font_);
    const double stretchedAdvance = stretched.horizontalAdvance(caption);
    if (stretchedAdvance > 0) widthPerAdvance_ = box.width() / stretchedAdvance;
    ascent_ = stretched.ascent();
    if (ink.isEmpty()) {
        baseline_ = int(std::floor(ascent_));
        return;
    }
    if (ink.right() >= box.width()) shift_ = box.width() - 1 - ink.right();
    if (ink.left() + shift_ < 0) shift_ = -ink.left();
    baseline_ = std::max(-ink.top(), std::min(int(std::floor(ascent_)), height_ - 1 - ink.bottom()));
}

double DesignText::advanceOf(const QString& text) const
{
    if (const auto known = advances_.constFind(text); known != advances_.cend()) return *known;
    if (advances_.size() >= kMostAdvances) advances_.clear();
    return *advances_.insert(text, QFontMetricsF(font_).horizontalAdvance(text));
}

QSize DesignText::boxOf(const QString& text) const
{
    const double width = advanceOf(text) * widthPerAdvance_;
    return {std::max(kEmptyWidth, int(std::lround(width))), height_};
}

double DesignText::textLeft(const QString& text, int boxWidth, Qt::Alignment alignment) const
{
    const double start = alignment & Qt::AlignRight ? boxWidth - advanceOf(text) : 0;
    return start + shift_;
}

bool DesignText::inksInside(const QString& text, int boxWidth) const
{
    const QRect ink = InkOf(font_, text).translated(qRound(textLeft(text, boxWidth)), baseline_);
    return ink.isEmpty() || QRect(0, 0, boxWidth, height_).contains(ink);
}

void DesignText::keepCapitalsWithin(int height)
{
    capitalsHeight_ = height;
    baseline_ = int(std::lround((height + QFontMetricsF(font_).capHeight()) / 2));
}
