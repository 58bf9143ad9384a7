#include "drawing/drawing_surface.h"
#include "drawing/palette16.h"
#include "drawing/shown_canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr QRgb kGridGrey = 0xFFA0A0A0;  // no colour of the surface's palette

// A surface with lines of several colours and widths, so that rows hold
// runs of one index and single pixels of others.
void Draw(DrawingSurface& surface)
{
    surface.penWidth = 1;
    surface.drawLine(3, 5, 830, 600, Palette16[kRed]);
    surface.penWidth = 4;
    surface.drawLine(100, 400, 700, 20, Palette16[kBlue]);
    surface.penWidth = 3;
    surface.drawCircle(400, 300, 120, Palette16[kGreen]);
}

std::vector<BakedLine> Grid()
{
    return {{QRect(QPoint(0, 50), QPoint(833, 50)), kGridGrey},
            {QRect(QPoint(77, 0), QPoint(77, 625)), kGridGrey},
            {QRect(QPoint(0, 300), QPoint(833, 300)), Palette16[kLightGrey]}};
}

// The colours of the copy's pixels, one at a time through the image.
QImage Straightforward(const ShownCanvas& shown, const QRect& part)
{
    QImage rgb(part.size(), QImage::Format_RGB32);
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) rgb.setPixel(x, y, shown.image().pixel(part.left() + x, part.top() + y));
    return rgb;
}

QImage ToRgb(const ShownCanvas& shown, const QRect& part)
{
    QImage rgb(part.size(), QImage::Format_RGB32);
    shown.toRgb(part, reinterpret_cast<QRgb*>(rgb.bits()), rgb.bytesPerLine() / qsizetype(sizeof(QRgb)));
    return rgb;
}

class ShownCanvasTest : public testing::Test {
protected:
    ShownCanvasTest()
    {
        Draw(surface);
        shown.refreshStale(surface.image(), Grid());
    }

    DrawingSurface surface;
    ShownCanvas shown;
};

TEST_F(ShownCanvasTest, HoldsTheSurfaceWithTheBakedLinesDrawnIn)
{
    const QImage& canvas = surface.image();
    const QImage& copy = shown.image();
    ASSERT_EQ(copy.size(), canvas.size());
    EXPECT_EQ(copy.pixel(77, 400), kGridGrey);
    EXPECT_EQ(copy.pixel(600, 50), kGridGrey);
    EXPECT_EQ(copy.pixel(600, 300), Palette16[kLightGrey]);
    EXPECT_EQ(copy.pixel(78, 400), canvas.pixel(78, 400));
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (x == 77 || y == 50 || y == 300) continue;
            ASSERT_EQ(copy.pixel(x, y), canvas.pixel(x, y)) << x << "," << y;
        }
    }
}

// Parts of every width around the eight pixels the conversion takes at
// once, at offsets that are no multiple of eight, across lines and white.
TEST_F(ShownCanvasTest, ConversionOfAPartIsEachPixelsColour)
{
    const QRect parts[] = {
        QRect(0, 0, 834, 626), QRect(1, 1, 1, 1),   QRect(5, 3, 7, 9),      QRect(9, 290, 8, 20),
        QRect(3, 45, 9, 400),  QRect(70, 40, 17, 1), QRect(833, 0, 1, 626), QRect(401, 177, 250, 251),
    };
    for (const QRect& part : parts) EXPECT_EQ(ToRgb(shown, part), Straightforward(shown, part)) << part.x() << "," << part.y();
}

TEST_F(ShownCanvasTest, SampledConversionTakesTheNamedPixels)
{
    const std::vector<int> rows = {0, 50, 50, 51, 299, 300, 625};
    const std::vector<int> columns = {0, 0, 1, 76, 77, 77, 78, 400, 833};
    std::vector<QRgb> rgb(rows.size() * columns.size());
    shown.toRgbSampled(rows, columns, rgb.data());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < columns.size(); ++c)
            EXPECT_EQ(rgb[r * columns.size() + c], shown.image().pixel(columns[c], rows[r])) << r << "," << c;
}

// A batch of changes taken in box by box leaves the copy as one made afresh
// from the changed surface, and every pixel whose colour changed lies in a
// box it reports.
TEST_F(ShownCanvasTest, BatchOfChangesEqualsACopyMadeAfresh)
{
    std::vector<QRect> changed;
    surface.setChangeSink([&](const QRect& box) { changed.push_back(box); });
    const QImage before = shown.image().convertToFormat(QImage::Format_RGB32);
    surface.clear();
    surface.penWidth = 4;
    surface.drawLine(100, 400, 700, 20, Palette16[kBlue]);
    surface.drawLine(20, 610, 810, 300, Palette16[kMagenta]);
    surface.fillSolid = true;
    surface.fillColor = Palette16[kYellow];
    surface.floodFillToBorder(10, 10, Palette16[kMagenta]);
    surface.fillSolid = false;

    RectList differ;
    shown.refreshBatch(surface.image(), changed, Grid(), differ);
    ShownCanvas afresh;
    afresh.refreshStale(surface.image(), Grid());
    const QImage after = shown.image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(after, afresh.image().convertToFormat(QImage::Format_RGB32));

    QRegion reported;
    for (const QRect& box : differ.rects()) reported += box;
    int moved = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y)) {
                ++moved;
                ASSERT_TRUE(reported.contains(QPoint(x, y))) << x << "," << y;
            }
    EXPECT_GT(moved, 0);
}

// A part marked stale is taken from the surface again at the next refresh,
// and only then: a baked line moved away leaves no trace.
TEST_F(ShownCanvasTest, StalePartIsTakenAgain)
{
    std::vector<BakedLine> grid = Grid();
    grid[1].pixels.translate(10, 0);
    shown.refreshStale(surface.image(), grid);
    EXPECT_EQ(shown.image().pixel(77, 400), kGridGrey);
    shown.markStale(QRect(QPoint(77, 0), QPoint(87, 625)));
    shown.refreshStale(surface.image(), grid);
    EXPECT_EQ(shown.image().pixel(77, 400), surface.image().pixel(77, 400));
    EXPECT_EQ(shown.image().pixel(87, 400), kGridGrey);
}

}  // namespace
