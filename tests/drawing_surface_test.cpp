/*
 * Draws on a DrawingSurface of 834 by 626 pixels and checks the result pixel by pixel. What is
 * expected comes from plain arithmetic, from a circle computed in the test, or from a second
 * surface that serves as a mask. The Surface fixture owns the surface under test and collects the
 * boxes its change sink reports; PenWidth repeats its tests over a list of pen widths. Pen and
 * fill settings persist on the surface between calls, so a test sets the width it needs before
 * drawing.
 */
#include "drawing/drawing_surface.h"
#include "drawing/palette16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr QRgb kBlackRgb = Palette16[kBlack];
constexpr QRgb kWhiteRgb = Palette16[kWhite];
constexpr QRgb kRed = Palette16[12];

int CountPixels(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

bool AllWhite(const QImage& image)
{
    return CountPixels(image, kWhiteRgb) == image.width() * image.height();
}

class Surface : public testing::Test {
protected:
    // The sink is set in the constructor's body, when both the surface and the list it appends to
    // exist.
    Surface() { s.setChangeSink([this](const QRect& box) { changed.push_back(box); }); }
    // The boxes reported since the last call.
    std::vector<QRect> takeChangedRects() { return std::exchange(changed, {}); }
    void Fill(int x, int y)
    {
        s.fillSolid = true;
        s.fillColor = kRed;
        s.floodFillToBorder(x, y, kBlackRgb);
        // Solid filling is on for this one call, so whatever a test draws next starts with it off.
        s.fillSolid = false;
    }
    // A diamond of 1-pixel diagonal lines around (400, 300).
    void Diamond()
    {
        // The width stays at 1 afterwards; a test that wants another must set it after this call.
        s.penWidth = 1;
        s.drawLine(400, 200, 500, 300, kBlackRgb);
        s.drawLine(500, 300, 400, 400, kBlackRgb);
        s.drawLine(400, 400, 300, 300, kBlackRgb);
        s.drawLine(300, 300, 400, 200, kBlackRgb);
    }
    DrawingSurface s;
    std::vector<QRect> changed;
};

TEST_F(Surface, FillStaysInsideOnePixelDiagonalLines)
{
    Diamond();
    Fill(400, 300);
    const QImage& image = s.image();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The four lines lie where this distance is 100. Pixels from 99 to 101 are left
            // unchecked, as the outline runs there. Neighbouring pixels of a diagonal line touch
            // only at their corners, so a fill that also stepped diagonally would leak through and
            // redden the outside.
            const int distance = std::abs(x - 400) + std::abs(y - 300);
            if (distance < 99) {
                ASSERT_EQ(image.pixel(x, y), kRed) << x << ", " << y;
            }
            if (distance > 101) {
                ASSERT_EQ(image.pixel(x, y), kWhiteRgb) << x << ", " << y;
            }
        }
    }
}

TEST_F(Surface, FillFromABorderPixelOrOutsideTheImagePaintsNothing)
{
    Diamond();
    // A deep copy, which later drawing on the surface cannot reach.
    const QImage before = s.image().copy();
    // The first point is the diamond's top corner, on the border itself. 834 and 626 are the first
    // column and row past the image, and the last pair is far off in both directions.
    for (auto [x, y] : {std::pair{400, 200}, {-1, 10}, {10, -1}, {834, 10}, {10, 626}, {-1000000, 1000000}}) {
        Fill(x, y);
        EXPECT_EQ(s.image(), before) << x << ", " << y;
    }
}

TEST_F(Surface, FillIsBoundedByTheImageEdgeAndGoesThroughItsOwnColour)
{
    s.penWidth = 1;
    s.drawLine(0, 100, 833, 100, kBlackRgb);
    s.penWidth = 6;
    s.drawLine(100, 20, 200, 20, kRed);  // already the fill colour: the fill goes on past it
    Fill(400, 10);
    // Rows 0 to 99 turn red over the full 834 columns, the red line among them. A fill that
    // stopped at its own colour would still go around the line, so the count also proves that row
    // 100 kept its black.
    EXPECT_EQ(CountPixels(s.image(), kRed), 834 * 100);
    EXPECT_EQ(s.image().pixel(400, 200), kWhiteRgb);
}

class PenWidth : public Surface, public testing::WithParamInterface<int> {};

// A line covers exactly its width across, and its ends are round, without
// a lone pixel at the tip.
TEST_P(PenWidth, CoversExactlyItsWidthAcross)
{
    const int width = GetParam();
    s.penWidth = width;
    s.drawLine(100, 300, 200, 300, kRed);
    s.drawLine(400, 100, 400, 200, kRed);
    s.drawCircle(600, 400, 60, kRed);
    // Walks from a point in fixed steps to the edge of the image and counts the red pixels met, so
    // each walk is placed to cross one shape only.
    auto covered = [&](QPoint from, QPoint step) {
        int n = 0;
        for (QPoint p = from; s.image().rect().contains(p); p += step) n += s.image().pixel(p) == kRed;
        return n;
    };
    EXPECT_EQ(covered({150, 250}, {0, 1}), width) << "rows of the horizontal line";
    EXPECT_EQ(covered({350, 150}, {1, 0}), width) << "columns of the vertical line";
    // Each walk starts one step from the centre and goes outwards, so it crosses the ring once.
    // Even at width 25 the ring of radius 60 leaves the centre empty.
    for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
        EXPECT_EQ(covered(QPoint(600, 400) + step, step), width) << "across the circle, " << step.x() << ", " << step.y();
    int first = 834, last = -1;
    // Columns 0 to 299 hold only the horizontal line, so the first and last red columns are its
    // two tips.
    for (int x = 0; x < 300; ++x)
        if (covered({x, 250}, {0, 1}) > 0) first = std::min(first, x), last = std::max(last, x);
    // At width 1 a tip of one pixel is right, so the check for a lone pixel starts at width 2.
    if (width > 1) {
        EXPECT_GT(covered({first, 250}, {0, 1}), 1) << "the left tip";
        EXPECT_GT(covered({last, 250}, {0, 1}), 1) << "the right tip";
    }
    // Each end adds half a width to the distance of 100: width 1 spans 101 columns, 100 to 200,
    // and width 4 spans 104.
    EXPECT_EQ(last - first + 1, 100 + width) << "the length over both ends";
}

// Odd and even widths are both here, as an even one cannot lie evenly around a pixel. The list
// also applies to the PenWidth tests further down.
INSTANTIATE_TEST_SUITE_P(Widths, PenWidth, testing::Values(1, 2, 3, 4, 5, 6, 7, 15, 25));

TEST_P(PenWidth, WhiteDrawnOverBlackWithTheSameArgumentsLeavesNoBlack)
{
    s.penWidth = GetParam();
    // The third line shifts by one column over 590 rows, and the fourth runs out past the left and
    // right edges. The circle around (5, 620) is cut by the left and bottom edges, so clipping too
    // must repeat exactly.
    const float lines[][4] = {{450, 200, 150, 500}, {600, 500, 450, 200}, {10, 10, 11, 600}, {-50, 30, 900, 31}};
    for (const auto& l : lines) s.drawLine(l[0], l[1], l[2], l[3], kBlackRgb);
    s.drawCircle(450, 200, 30, kBlackRgb);
    s.drawCircle(5, 620, 40, kBlackRgb);
    for (const auto& l : lines) s.drawLine(l[0], l[1], l[2], l[3], kWhiteRgb);
    s.drawCircle(450, 200, 30, kWhiteRgb);
    s.drawCircle(5, 620, 40, kWhiteRgb);
    EXPECT_TRUE(AllWhite(s.image()));
}

// A thin circle is the midpoint circle: from (r, 0) a step up each time,
// and a step in where the error says so, in all eight octants; of its
// pixels those on the surface, for circles whole and cut by every edge.
TEST_F(Surface, AThinCircleIsTheMidpointCircle)
{
    struct Case { int cx, cy, r; };
    std::vector<Case> cases;
    // Radius 0 is a single dot; the centre is the middle of the image, so these circles are whole.
    for (int r = 0; r <= 45; ++r) cases.push_back({417, 313, r});
    // These are centred on or near corners, or outside the image. The one at y = -39 with radius
    // 40 reaches down to row 1, so just two rows of it can show. The last, of radius 300, is whole
    // again.
    for (const Case c : {Case{0, 0, 30}, Case{833, 625, 40}, Case{-20, 300, 30}, Case{850, 10, 40}, Case{400, -39, 40},
                         Case{3, 624, 41}, Case{417, 313, 300}})
        cases.push_back(c);
    for (const Case& c : cases) {
        // A fresh surface for each case, so no earlier circle can hide a missing pixel.
        DrawingSurface surface;
        surface.penWidth = 1;
        surface.drawCircle(float(c.cx), float(c.cy), float(c.r), kBlackRgb);
        QImage expected(surface.image().size(), QImage::Format_RGB32);
        expected.fill(kWhiteRgb);
        // For radius 3, err starts at -2 and (3, 0) is set. The step up makes err 1, so (3, 1)
        // follows; err is no longer negative, so x drops too and (2, 2) is the last point before x
        // falls below y.
        for (int x = c.r, y = 0, err = 1 - c.r; x >= y;) {
            for (const auto [px, py] : {std::pair{x, y}, {y, x}})
                for (const int sx : {1, -1})
                    for (const int sy : {1, -1})
                        if (expected.rect().contains(c.cx + sx * px, c.cy + sy * py))
                            expected.setPixel(c.cx + sx * px, c.cy + sy * py, kBlackRgb);
            ++y;
            if (err < 0) {
                err += 2 * y + 1;
            } else {
                --x;
                err += 2 * (y - x) + 1;
            }
        }
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                ASSERT_EQ(surface.image().pixel(x, y), expected.pixel(x, y))
                    << "circle (" << c.cx << ", " << c.cy << ") r " << c.r << " at " << x << ", " << y;
    }
}

TEST_F(Surface, ClearReturnsToWhite)
{
    s.penWidth = 25;
    // This line passes through (400, 300), so the fill below starts on a pixel that is already
    // red.
    s.drawLine(100, 100, 700, 500, kRed);
    Diamond();
    Fill(400, 300);
    s.clear();
    EXPECT_TRUE(AllWhite(s.image()));
}

TEST_F(Surface, LinesFarOutsideAreCutAlongTheirOwnDirection)
{
    s.penWidth = 1;
    s.drawLine(-1e6f, 300, 1e6f, 300, kBlackRgb);
    EXPECT_EQ(CountPixels(s.image(), kBlackRgb), 834);
    s.clear();
    // Clamping each coordinate on its own would turn this into a line from (0, 0) to (833, 625),
    // at about y = 225 where x is 300. Cutting along the line keeps (300, 300) on it.
    s.drawLine(-1e6f, -1e6f, 1e6f, 1e6f, kBlackRgb);  // the diagonal through the origin
    EXPECT_EQ(s.image().pixel(300, 300), kBlackRgb);
    EXPECT_EQ(s.image().pixel(300, 301), kWhiteRgb);
    s.clear();
    s.penWidth = 15;
    // Coordinates like 3e30 do not fit an int, so they must be cut or rejected before any
    // conversion. The large circle is centred on the image, but its outline runs 1e9 pixels away.
    s.drawLine(3e30f, 3e30f, 4e30f, -2e30f, kBlackRgb);
    s.drawCircle(1e7f, -1e7f, 30, kBlackRgb);
    s.drawCircle(400, 300, 1e9f, kBlackRgb);
    EXPECT_TRUE(AllWhite(s.image()));
}

TEST_F(Surface, ZeroLengthLinesAndZeroRadiusCirclesAreDots)
{
    s.penWidth = 1;
    s.drawLine(10, 10, 10, 10, kBlackRgb);
    s.drawCircle(20, 20, 0, kBlackRgb);
    EXPECT_EQ(CountPixels(s.image(), kBlackRgb), 2);
    s.penWidth = 15;
    s.drawLine(100, 100, 100, 100, kRed);
    // Width 15 reaches 7 pixels to each side of the centre, to 107 and 93. The point (106, 106) is
    // about 8.5 away, beyond the radius of 7.5, where a square end would still cover it.
    EXPECT_EQ(s.image().pixel(107, 100), kRed);
    EXPECT_EQ(s.image().pixel(100, 93), kRed);
    EXPECT_EQ(s.image().pixel(106, 106), kWhiteRgb);  // round, not square
}

TEST_F(Surface, WideSegmentsJoinWithoutANotch)
{
    s.penWidth = 25;
    s.drawLine(100, 300, 300, 300, kRed);
    s.drawLine(300, 300, 300, 100, kRed);
    // The outer corner is rounded over by the ends of both segments.
    EXPECT_EQ(s.image().pixel(308, 308), kRed);
    // Width 25 reaches 12 pixels past the corner, so 312 is the last covered column and row. The
    // point (308, 308) is about 11.3 from the corner, inside the rounding but outside both
    // straight bodies.
    EXPECT_EQ(s.image().pixel(312, 300), kRed);
    EXPECT_EQ(s.image().pixel(300, 312), kRed);
}

TEST_P(PenWidth, SegmentsOfAStrokeJoinWithoutANotch)
{
    const int width = GetParam();
    s.penWidth = width;
    const QPoint corners[] = {{100, 300}, {300, 300}, {300, 100}, {500, 250}};
    for (int i = 0; i + 1 < 4; ++i) s.drawLine(corners[i].x(), corners[i].y(), corners[i + 1].x(), corners[i + 1].y(), kRed);
    // Around each inner corner the round end covers a whole disc; an even
    // width runs along the corner below right of the end pixels.
    const double shift = width % 2 == 0 ? 0.5 : 0;
    // Only the two corners where segments meet are checked: a right angle, then a sharp one. At
    // width 4 the disc is centred half a pixel on, so along the row of the corner at 300 it covers
    // columns 299 to 302.
    for (const QPoint c : {corners[1], corners[2]})
        for (int y = c.y() - width; y <= c.y() + width; ++y)
            for (int x = c.x() - width; x <= c.x() + width; ++x)
                if (std::hypot(x - c.x() - shift, y - c.y() - shift) <= width / 2.0) {
                    ASSERT_EQ(s.image().pixel(x, y), kRed) << "width " << width << " at " << x << ", " << y;
                }
}

// White is drawn only where something is not white; what it covers must
// be exactly the pixels of the whole line or circle, on strokes near and
// far, few of them or more than the surface keeps boxes for.
TEST_P(PenWidth, WhiteCoversEveryPixelOfItsShapeThatWasNotWhite)
{
    const int width = GetParam();
    // The same shapes go to either surface, so black ones on a blank surface mark exactly the
    // pixels that the white ones must cover on s.
    auto shapes = [&](DrawingSurface& on, QRgb colour) {
        on.penWidth = width;
        on.drawLine(20, 30, 810, 600, colour);
        on.drawLine(700, 20, 60, 610, colour);
        on.drawCircle(417, 313, 150, colour);
    };
    DrawingSurface footprint;
    shapes(footprint, kBlackRgb);
    auto expectCovered = [&](const char* strokes) {
        const QImage before = s.image().copy();
        shapes(s, kWhiteRgb);
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x) {
                // Under the mask the pixel must be white; elsewhere it must be what it was, so a
                // white shape that spills over fails as well as one with gaps.
                const QRgb expected = footprint.image().pixel(x, y) == kBlackRgb ? kWhiteRgb : before.pixel(x, y);
                ASSERT_EQ(s.image().pixel(x, y), expected) << strokes << ", width " << width << " at " << x << ", " << y;
            }
    };
    s.penWidth = 9;
    // x runs 40, 137 and so on to 719, which makes eight strokes.
    for (int x = 40; x < 800; x += 97) s.drawLine(float(x), 10, float(x + 30), 615, kRed);
    expectCovered("eight strokes");
    s.penWidth = 1;
    // The short dashes join what the first round left of the strokes, so the second round tests
    // both together.
    for (int i = 0; i < 40; ++i) s.drawLine(float(13 + 20 * i), float(40 + 13 * i), float(15 + 20 * i), float(41 + 13 * i), kRed);
    expectCovered("forty dashes more");
}

// The surface holds only the sixteen colours: any other is drawn, filled
// and bounded by as the nearest of them.
TEST_F(Surface, AColourOutsideThePaletteIsTheNearestOfIt)
{
    // The last colour is half transparent, yet is drawn as plain white: alpha plays no part in the
    // choice.
    const struct { QRgb asked, drawn; } cases[] = {
        {0xFF010203, kBlackRgb},
        {0xFFF00A0A, kRed},
        {0xFFC8C0B8, Palette16[kLightGrey]},
        {0x80FFFFFF, kWhiteRgb},
    };
    s.penWidth = 1;
    for (const auto& c : cases) {
        // Each pass repaints the same line and circle, so the new colour must replace the last
        // one. The points read are the middle of the line and the rightmost point of the circle.
        s.drawLine(10, 10, 20, 10, c.asked);
        s.drawCircle(100, 100, 20, c.asked);
        EXPECT_EQ(s.image().pixel(15, 10), c.drawn) << std::hex << c.asked;
        EXPECT_EQ(s.image().pixel(120, 100), c.drawn) << std::hex << c.asked;
    }
    Diamond();
    s.fillSolid = true;
    // Neither the fill colour nor the border colour is in the palette. The border must be taken as
    // black to match the diamond, or the fill would run out to (400, 150), above its top.
    s.fillColor = 0xFFFE0101;
    s.floodFillToBorder(400, 300, 0xFF0A0A0A);
    s.fillSolid = false;
    EXPECT_EQ(s.image().pixel(400, 300), kRed);
    EXPECT_EQ(s.image().pixel(400, 150), kWhiteRgb);  // the diamond bounded the fill
}

TEST_F(Surface, ChangedRectsCoverExactlyWhatChanged)
{
    using Rects = std::vector<QRect>;
    s.penWidth = 3;
    s.drawLine(100, 100, 200, 150, kRed);
    // Width 3 adds one pixel around the end points, and a QRect built from two points includes
    // both: 99 to 201 across, 99 to 151 down.
    EXPECT_EQ(takeChangedRects(), Rects{QRect(QPoint(99, 99), QPoint(201, 151))});
    // Taking the boxes empties the list, so a second call with no drawing between finds none.
    EXPECT_TRUE(takeChangedRects().empty());
    s.drawLine(400, 400, 500, 400, kWhiteRgb);  // white on white changes nothing
    EXPECT_TRUE(takeChangedRects().empty());
    s.drawLine(600, 500, 610, 500, kRed);  // far from the first: a box of its own
    EXPECT_EQ(takeChangedRects().size(), 1u);
    s.clear();
    // Clearing reports one box for each of the two red lines, not the whole image; the white line
    // left nothing to report.
    EXPECT_EQ(takeChangedRects().size(), 2u);
    EXPECT_TRUE(AllWhite(s.image()));
}

}  // namespace
