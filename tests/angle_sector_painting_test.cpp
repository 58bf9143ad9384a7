#include "drawing/angle_sector_painting.h"
#include "drawing/palette16.h"

#include "triangle.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

namespace {

int Count(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

struct Painted {
    Figure figure;
    AngleMeasurement measurement;
    DrawingSurface surface;

    explicit Painted(const Figure& f) : figure(f)
    {
        MeasureAngles(figure, measurement);
        PaintAngleSectors(surface, figure, measurement);
    }
    QRgb at(int x, int y) const { return surface.image().pixel(x, y); }
};

TEST(AngleSectors, DefaultTriangleHasRedCyanAndGreenSectorsAtTheirSeeds)
{
    const Painted p(Triangle({450, 200}, {150, 500}, {600, 500}));
    EXPECT_EQ(p.at(448, 210), Palette16[12]);
    EXPECT_EQ(p.at(159, 496), Palette16[11]);
    EXPECT_EQ(p.at(592, 495), Palette16[10]);
    // Radius 30 for all three: inside the angle and within 30 px, coloured;
    // beyond it, white.
    EXPECT_EQ(p.at(450, 226), Palette16[12]);
    EXPECT_EQ(p.at(450, 234), Palette16[kWhite]);
    EXPECT_EQ(p.at(450, 190), Palette16[kWhite]);  // outside the angle
}

struct Shape { const char* name; Point a, b, c; };

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

std::string ShapeName(const testing::TestParamInfo<Shape>& info)
{
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class EveryShape : public testing::TestWithParam<Shape> {};

// No black is ever left, and each sector lies within its circle.
TEST_P(EveryShape, LeavesNoBlackAndKeepsEachFillInsideItsCircle)
{
    const Shape s = GetParam();
    const Painted p(Triangle(s.a, s.b, s.c));
    EXPECT_EQ(Count(p.surface.image(), Palette16[kBlack]), 0);
    for (int k = 0; k < 3; ++k) {
        const QRgb colour = Palette16[12 - k];
        const int r = SectorRadius(p.measurement.readout(k));
        const QImage& image = p.surface.image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour) {
                    ASSERT_LE(std::hypot(x - p.figure.vertexX[k], y - p.figure.vertexY[k]), r + 1.0)
                        << s.name << " vertex " << k << " at " << x << ", " << y;
                }
    }
}

INSTANTIATE_TEST_SUITE_P(Triangles, EveryShape, testing::Values(
    Shape{"default", {450, 200}, {150, 500}, {600, 500}},
    Shape{"clockwise", {450, 200}, {600, 500}, {150, 500}},
    Shape{"narrow", {100, 300}, {700, 302}, {700, 296}},
    Shape{"short side", {400, 300}, {420, 310}, {600, 500}},
    Shape{"near the edge", {5, 5}, {300, 600}, {830, 620}},
    Shape{"vertex outside", {-100, 300}, {400, 100}, {500, 500}},
    Shape{"all outside", {-1e6f, 5e5f}, {1e6f, 1e6f}, {3e5f, -2e6f}}),
    ShapeName);

class NoArea : public testing::TestWithParam<Shape> {};

// A vertex that reads 0 shows no sector, not a disc.
TEST_P(NoArea, AVertexReadingZeroHasNoSector)
{
    const Shape s = GetParam();
    const Painted p(Triangle(s.a, s.b, s.c));
    int zeros = 0;
    for (int k = 0; k < 3; ++k) {
        if (p.measurement.readout(k) != 0) continue;
        ++zeros;
        EXPECT_EQ(Count(p.surface.image(), Palette16[12 - k]), 0) << s.name << " vertex " << k;
    }
    EXPECT_GE(zeros, 1) << s.name;
    EXPECT_EQ(Count(p.surface.image(), Palette16[kBlack]), 0) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Figures, NoArea, testing::Values(
    Shape{"B on C", {450, 200}, {600, 500}, {600, 500}},
    Shape{"A between", {300, 300}, {100, 300}, {500, 300}},
    Shape{"B between", {100, 300}, {300, 300}, {500, 300}},
    Shape{"C between", {100, 300}, {500, 300}, {300, 300}},
    Shape{"slanted, B between", {100, 100}, {300, 250}, {500, 400}}),
    ShapeName);

TEST(AngleSectors, ClockwiseTriangleShowsTheInteriorNotTheReflexPart)
{
    const Painted p(Triangle({450, 200}, {600, 500}, {150, 500}));
    EXPECT_EQ(p.at(452, 210), Palette16[12]);  // inside the angle at A
    EXPECT_EQ(p.at(450, 190), Palette16[kWhite]);
    EXPECT_EQ(p.at(590, 495), Palette16[11]);
    EXPECT_EQ(p.at(610, 505), Palette16[kWhite]);
}

TEST(AngleSectors, RadiusIs40Below40DegreesAnd30From40)
{
    EXPECT_EQ(SectorRadius(39), 40);
    EXPECT_EQ(SectorRadius(40), 30);
    // A (400, 100), B (100, 400), C (700, 400): A 90, B and C 45 -> all 30.
    // Stretching C far to the right makes it narrow: its radius grows to 40.
    const Painted p(Triangle({400, 100}, {100, 400}, {800, 400}));
    ASSERT_LT(p.measurement.readout(2), 40);
    EXPECT_NE(p.at(800 - 37, 398), Palette16[kWhite]);
}

TEST(AngleSectors, SideShorterThanTheRadiusLetsTheFillCoverTheDisc)
{
    const Painted p(Triangle({400, 300}, {410, 300}, {400, 500}));
    // Behind A, away from both sides and from B's circle, but inside A's.
    EXPECT_EQ(p.at(375, 295), Palette16[12]);
}

TEST(AngleSectors, PenWidthIsTheCallersAgain)
{
    Figure f = Triangle({450, 200}, {150, 500}, {600, 500});
    AngleMeasurement m;
    MeasureAngles(f, m);
    DrawingSurface s;
    s.penWidth = 6;
    PaintAngleSectors(s, f, m);
    EXPECT_EQ(s.penWidth, 6);
    EXPECT_FALSE(s.fillSolid);
}

TEST(AngleSectors, PaintingOverAnEarlierPaintingKeepsItOutsideTheNewCovers)
{
    Figure f = Triangle({450, 200}, {150, 500}, {600, 500});
    AngleMeasurement m;
    DrawingSurface s;
    MeasureAngles(f, m);
    PaintAngleSectors(s, f, m);
    f.MoveVertexBy(0, 100, 0);
    MeasureAngles(f, m);
    PaintAngleSectors(s, f, m);
    EXPECT_EQ(s.image().pixel(448, 210), Palette16[12]);  // the earlier A sector
    EXPECT_EQ(s.image().pixel(549, 212), Palette16[12]);  // the new one
    EXPECT_EQ(Count(s.image(), Palette16[kBlack]), 0);
}

}  // namespace
