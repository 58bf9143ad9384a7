// The overlay objects painted on an image of their own, beside what the
// toolkit's own painting of the same thing gives.
#include "drawing/palette16.h"
#include "ui/view/drawing_area.h"
#include "ui/view/overlay_label.h"
#include "ui/view/overlay_line.h"
#include "ui/widgets/design_text.h"
#include "ui/widgets/fonts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb kPaper = 0xffd0d0d0;  // neither the lines' nor the labels' colours

struct LineCase {
    const char* name;
    QLineF line;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class WideLine : public testing::TestWithParam<LineCase> {
protected:
    // The line as the area paints it, by `how` on an image of `format`.
    QImage painted(QImage::Format format, const std::function<void(QPainter&)>& how = {})
    {
        OverlayLine line(&area, Palette16[kBlack], 4);
        const QLineF l = GetParam().line;
        line.setEnds(float(l.x1()), float(l.y1()), float(l.x2()), float(l.y2()));
        QImage image(300, 300, format);
        image.fill(kPaper);
        QPainter painter(&image);
        if (how) how(painter);
        line.paint(painter);
        return image;
    }

    DrawingSurface surface;
    DrawingArea area{nullptr, surface};
};

// How far the pixel's centre lies from the edge of the line of width 4
// with round ends.
double FromEdge(QLineF line, int x, int y)
{
    const QPointF p(x + 0.5, y + 0.5), d = line.p2() - line.p1();
    const double length2 = QPointF::dotProduct(d, d);
    const double t = length2 == 0 ? 0 : std::clamp(QPointF::dotProduct(p - line.p1(), d) / length2, 0.0, 1.0);
    const QPointF nearest = line.p1() + t * d;
    return std::fabs(std::hypot(p.x() - nearest.x(), p.y() - nearest.y()) - 2);
}

// The area rasterizes wide lines itself; where it differs from the
// toolkit's stroke, the pixel's centre lies a hair from the line's edge,
// which the toolkit finds only to 1/64 of a pixel.
TEST_P(WideLine, CoversWhatTheToolkitsStrokeCoversButForHairsOnTheEdge)
{
    const QImage ours = painted(QImage::Format_RGB32);
    QImage toolkit(ours.size(), QImage::Format_RGB32);
    toolkit.fill(kPaper);
    {
        QPainter painter(&toolkit);
        painter.setPen(QPen(QColor(Palette16[kBlack]), 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(GetParam().line);
    }
    const QLineF shown = GetParam().line;
    int covered = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            covered += ours.pixel(x, y) != kPaper;
            if (ours.pixel(x, y) != toolkit.pixel(x, y)) {
                ASSERT_LT(FromEdge(shown, x, y), 0.05) << x << ", " << y << " shows " << std::hex << ours.pixel(x, y);
            }
        }
    EXPECT_GT(covered, 0);
}

// Written into the image directly or painted through a clipped painter, on
// images with and without alpha: the same pixels.
TEST_P(WideLine, IsTheSameOnEveryRoadToTheImage)
{
    const QImage direct = painted(QImage::Format_RGB32);
    const QImage throughPainter = painted(QImage::Format_RGB32, [](QPainter& p) { p.setClipRect(0, 0, 300, 300); });
    EXPECT_TRUE(direct == throughPainter);
    EXPECT_TRUE(direct == painted(QImage::Format_ARGB32_Premultiplied).convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(direct == painted(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB32));
    // Moved by the painter by whole pixels, the same pixels move.
    const QImage moved = painted(QImage::Format_RGB32, [](QPainter& p) { p.translate(-7, 5); });
    EXPECT_TRUE(moved.copy(0, 5, 293, 295) == direct.copy(7, 0, 293, 295));
}

INSTANTIATE_TEST_SUITE_P(Lines, WideLine, testing::Values(
    LineCase{"WholePixels", QLineF(43, 43, 120, 192)},
    LineCase{"ShallowWholePixels", QLineF(12, 182, 98, 165)},
    LineCase{"Fractional", QLineF(187.3, 80.71, 48.05, 127.9)},
    LineCase{"Horizontal", QLineF(20, 100, 250, 100)},
    LineCase{"HorizontalOnHalfPixels", QLineF(20.5, 100.5, 250.5, 100.5)},
    LineCase{"Vertical", QLineF(150, 10, 150, 290)},
    LineCase{"NearlyHorizontal", QLineF(10, 50, 290, 50.3)},
    LineCase{"NearlyVertical", QLineF(60.2, 10, 60, 290)},
    LineCase{"Short", QLineF(100, 100, 101, 101.5)},
    LineCase{"FarOutside", QLineF(-100000, 19850, 100000, -19550)},
    LineCase{"EndsOutside", QLineF(-50, 310, 320, -20)}),
    [](const auto& info) { return std::string(info.param.name); });

// As with the toolkit's stroke, a line of no length shows nothing.
TEST(WideLinePoint, ShowsNothing)
{
    DrawingSurface surface;
    DrawingArea area(nullptr, surface);
    OverlayLine line(&area, Palette16[kBlack], 4);
    line.setEnds(100, 100, 100, 100);
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter painter(&image);
    line.paint(painter);
    painter.end();
    QImage white(image.size(), image.format());
    white.fill(kPaper);
    EXPECT_TRUE(image == white);
}

struct LabelCase {
    const char* name;
    QFont face;
    QString caption;
    QSize box;
    QString text;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class LabelBox : public testing::TestWithParam<LabelCase> {
protected:
    // The label painted on a white image: by `how`, or, when no `how` is
    // given, through a clipped painter, which paints its box afresh.
    static QImage painted(const OverlayLabel& label, QImage::Format format, const std::function<void(QPainter&)>& how = {})
    {
        QImage image(160, 60, format);
        image.fill(kPaper);
        QPainter painter(&image);
        if (how) how(painter);
        else painter.setClipRect(image.rect());
        label.paint(painter);
        painter.end();
        return image.convertToFormat(QImage::Format_RGB32);
    }

    DrawingSurface surface;
    DrawingArea area{nullptr, surface};
};

// A label copies its box from an image painted once, where the painter's
// pixels can be written directly; the copy must be what painting the box
// there gives, after every change of its text and place, in every format.
TEST_P(LabelBox, CopiedIsWhatPaintedAfresh)
{
    const LabelCase c = GetParam();
    OverlayLabel label(&area, QStringLiteral("Label2"), 0, DesignText(c.face, c.caption, c.box), Palette16[kBlack],
                       Palette16[kWhite]);
    label.setText(c.caption);
    label.move(20.4f, 10.6f);
    auto direct = [](QPainter&) {};
    EXPECT_TRUE(painted(label, QImage::Format_RGB32, direct) == painted(label, QImage::Format_RGB32)) << "first";
    label.setText(c.text);
    const QImage fresh = painted(label, QImage::Format_RGB32);
    EXPECT_FALSE(fresh == painted(label, QImage::Format_RGB32, [&](QPainter& p) { p.setClipRect(0, 0, 0, 0); }));
    EXPECT_TRUE(painted(label, QImage::Format_RGB32, direct) == fresh) << "the text changed";
    label.move(93.5f, 31);
    EXPECT_TRUE(painted(label, QImage::Format_RGB32, direct) == painted(label, QImage::Format_RGB32)) << "moved";
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32})
        EXPECT_TRUE(painted(label, format, direct) == painted(label, format)) << "format " << format;
    // Moved by the painter by whole pixels, the same pixels move.
    const QImage moved = painted(label, QImage::Format_RGB32, [](QPainter& p) { p.translate(-50, -20); });
    EXPECT_TRUE(moved.copy(0, 0, 110, 40) == painted(label, QImage::Format_RGB32).copy(50, 20, 110, 40));
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelBox, testing::Values(
    LabelCase{"Letter", MinchoFont(29, true), QStringLiteral("Ａ"), QSize(24, 29), QStringLiteral("Ｑ")},
    LabelCase{"ReadoutDigits", GothicFont(16), QStringLiteral("180"), QSize(30, 16), QStringLiteral("179")},
    LabelCase{"InkBeyondTheBox", MinchoFont(29, true), QStringLiteral("D"), QSize(21, 29), QStringLiteral("ｆjW")},
    LabelCase{"ControlCharacters", GothicFont(16), QStringLiteral("名前"), QSize(32, 16), QStringLiteral("a\tb\x7f")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
