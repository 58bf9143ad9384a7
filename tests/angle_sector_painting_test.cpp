#include "drawing/angle_sector_painting.h"
#include "drawing/palette16.h"
#include "drawing/sector_seed.h"

#include "triangle.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <numbers>
#include <random>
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

// The painting as it was before narrow angles got a seed of their own:
// every fill starts 10 px out along the bisector, the middle of the sweep
// from the side toward the next vertex to the one toward the previous
// vertex (the other way round for a clockwise figure).
QImage PaintedWithTheSeedTenPixelsOut(const Figure& f, const AngleMeasurement& m)
{
    DrawingSurface s;
    s.penWidth = 1;
    const int n = f.vertexCount;
    for (int k = 0; k < n; ++k) {
        if (m.readout(k) == 0) continue;
        const int a1 = k == 0 ? 0 : k - 1, b1 = k == 0 ? 1 : k, a2 = k == 0 ? n - 1 : k, b2 = k == 0 ? n : k + 1;
        const float px = f.vertexX[k], py = f.vertexY[k];
        const float r = float(SectorRadius(m.readout(k)));
        auto outline = [&](QRgb colour) {
            s.drawLine(f.vertexX[a1], f.vertexY[a1], f.vertexX[b1], f.vertexY[b1], colour);
            s.drawLine(f.vertexX[a2], f.vertexY[a2], f.vertexX[b2], f.vertexY[b2], colour);
        };
        outline(Palette16[kBlack]);
        s.drawCircle(px, py, r, Palette16[kBlack]);
        const double next = k == 0 ? m.edgeDirA[0] : m.edgeDirB[k];
        const double previous = k == 0 ? m.edgeDirB[0] : m.edgeDirA[k];
        double theta = (next + previous) / 2 + (next < previous ? 0 : 180);
        if (IsClockwise(f)) theta += 180;
        const double t = 3.14 * theta / 180;
        const double sx = std::nearbyint(px + 10 * std::cos(t)), sy = std::nearbyint(py - 10 * std::sin(t));
        s.fillSolid = true;
        s.fillColor = Palette16[12 - k];
        if (std::fabs(sx) < 1e9 && std::fabs(sy) < 1e9) s.floodFillToBorder(int(sx), int(sy), Palette16[kBlack]);
        s.fillSolid = false;
        s.drawCircle(px, py, r, Palette16[kWhite]);
        outline(Palette16[kWhite]);
    }
    return s.image();
}

// How many pixels differ between two paintings of the canvas.
int DifferingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *rowA = a.constScanLine(y), *rowB = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) n += rowA[x] != rowB[x];
    }
    return n;
}

// Which side of the line from p to q the pixel (x, y) lies on: +1, -1, or
// 0 on the line.
int SideOf(Point p, Point q, int x, int y)
{
    const double cross = (double(q.x) - p.x) * (y - p.y) - (double(q.y) - p.y) * (x - p.x);
    return (cross > 0) - (cross < 0);
}

// What one colour's sector shows of an angle at `vertex` between the sides
// toward `toward1` and `toward2`: how many pixels, how far out the
// farthest lies, and how many lie outside the angle or beyond radius + 1.
struct SectorSeen {
    int pixels = 0;
    double reach = 0;
    int outside = 0;
};

SectorSeen Seen(const QImage& image, QRgb colour, Point vertex, Point toward1, Point toward2, int radius)
{
    SectorSeen seen;
    // The inside of each side is the side on which the other side's far
    // end lies (the angle is less than 180 degrees).
    const int inside1 = SideOf(vertex, toward1, int(toward2.x), int(toward2.y));
    const int inside2 = SideOf(vertex, toward2, int(toward1.x), int(toward1.y));
    const uchar index = PaletteIndex(colour);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.constScanLine(y)[x] != index) continue;
            ++seen.pixels;
            const double d = std::hypot(x - vertex.x, y - vertex.y);
            seen.reach = std::max(seen.reach, d);
            if (d > radius + 1 || SideOf(vertex, toward1, x, y) != inside1 || SideOf(vertex, toward2, x, y) != inside2)
                ++seen.outside;
        }
    return seen;
}

struct NarrowDrag {
    Point a, b, c;
    int vertex;   // 0 for A, 1 for B, 2 for C
    int readout;  // what the pupil reads there
};

void PrintTo(const NarrowDrag& d, std::ostream* os)
{
    *os << "ABC"[d.vertex] << " reading " << d.readout << " in (" << d.a.x << ", " << d.a.y << "), (" << d.b.x
        << ", " << d.b.y << "), (" << d.c.x << ", " << d.c.y << ")";
}

class NarrowAngle : public testing::TestWithParam<NarrowDrag> {};

// A narrow angle shows its sector out to its arc (radius 40, as every
// angle under 40 degrees has), and only inside the angle.
TEST_P(NarrowAngle, ShowsItsSectorOutToTheArc)
{
    const NarrowDrag d = GetParam();
    const Painted p(Triangle(d.a, d.b, d.c));
    const int k = d.vertex;
    ASSERT_EQ(p.measurement.readout(k), d.readout);
    const int r = SectorRadius(d.readout);
    ASSERT_EQ(r, 40);
    const SectorSeen seen = Seen(p.surface.image(), Palette16[12 - k], p.figure.vertex(k), p.figure.vertex((k + 1) % 3),
                                 p.figure.vertex((k + 2) % 3), r);
    EXPECT_GT(seen.pixels, 0);
    EXPECT_GE(seen.reach, r - 3);
    EXPECT_EQ(seen.outside, 0);
    EXPECT_EQ(Count(p.surface.image(), Palette16[kBlack]), 0);
}

// Vertices dragged with the mouse (whole pixels), narrow at A, B or C, the
// figure counter-clockwise or clockwise, in many directions. At the 10 px
// of the bisector the sides of these angles touch or leave a pocket of a
// few pixels.
INSTANTIATE_TEST_SUITE_P(RealDrags, NarrowAngle, testing::Values(
    NarrowDrag{{714, 500}, {524, 299}, {487, 277}, 0, 2},
    NarrowDrag{{450, 415}, {214, 70}, {401, 366}, 1, 2},
    NarrowDrag{{488, 153}, {562, 83}, {345, 318}, 2, 2},
    NarrowDrag{{674, 334}, {27, 560}, {468, 399}, 0, 2},
    NarrowDrag{{793, 481}, {345, 437}, {556, 450}, 1, 2},
    NarrowDrag{{581, 222}, {508, 138}, {751, 486}, 2, 2},
    NarrowDrag{{219, 162}, {229, 364}, {266, 604}, 0, 3},
    NarrowDrag{{781, 111}, {263, 519}, {795, 142}, 1, 3},
    NarrowDrag{{265, 442}, {291, 429}, {552, 441}, 2, 3},
    NarrowDrag{{80, 328}, {469, 461}, {521, 502}, 0, 3},
    NarrowDrag{{627, 97}, {644, 501}, {622, 277}, 1, 3},
    NarrowDrag{{93, 328}, {117, 296}, {189, 83}, 2, 3},
    NarrowDrag{{148, 323}, {583, 183}, {566, 156}, 0, 4},
    NarrowDrag{{77, 86}, {429, 195}, {152, 88}, 1, 4},
    NarrowDrag{{690, 355}, {779, 481}, {495, 174}, 2, 4},
    NarrowDrag{{243, 479}, {384, 133}, {341, 291}, 0, 5},
    NarrowDrag{{162, 429}, {429, 182}, {129, 514}, 1, 5},
    NarrowDrag{{819, 524}, {537, 477}, {134, 498}, 2, 5},
    NarrowDrag{{723, 427}, {284, 22}, {288, 99}, 0, 6},
    NarrowDrag{{516, 617}, {200, 155}, {446, 611}, 1, 6},
    NarrowDrag{{556, 135}, {477, 283}, {204, 531}, 2, 6},
    NarrowDrag{{628, 213}, {366, 349}, {131, 400}, 0, 7},
    NarrowDrag{{474, 446}, {240, 421}, {494, 417}, 1, 7},
    NarrowDrag{{435, 274}, {397, 276}, {569, 493}, 2, 7},
    NarrowDrag{{111, 73}, {95, 457}, {160, 587}, 0, 8},
    NarrowDrag{{578, 172}, {265, 421}, {508, 278}, 1, 8},
    NarrowDrag{{308, 545}, {194, 505}, {610, 496}, 2, 8},
    NarrowDrag{{274, 192}, {654, 275}, {833, 409}, 0, 9},
    NarrowDrag{{122, 279}, {121, 490}, {59, 89}, 1, 9},
    NarrowDrag{{577, 575}, {653, 478}, {704, 236}, 2, 8},
    NarrowDrag{{151, 363}, {650, 233}, {334, 280}, 0, 10},
    NarrowDrag{{465, 507}, {706, 544}, {327, 414}, 1, 10},
    NarrowDrag{{801, 357}, {796, 453}, {482, 118}, 2, 10},
    NarrowDrag{{456, 546}, {528, 337}, {679, 156}, 0, 11},
    NarrowDrag{{268, 557}, {717, 88}, {441, 521}, 1, 11},
    NarrowDrag{{746, 541}, {484, 487}, {216, 538}, 2, 11}));

// A narrow sector's outline at any radius: the vertex at (400, 300) and
// sides to whole pixels, as drags give them.
struct NarrowOutline {
    DrawingSurface surface;
    SectorOutline outline;
    Point vertex{400, 300}, end1, end2;
    double bisector = 0;  // degrees, as the painting computes them

    NarrowOutline(int radius, double direction, double angle, double length1, double length2)
    {
        const double a1 = direction * std::numbers::pi / 180, a2 = (direction + angle) * std::numbers::pi / 180;
        end1 = {float(std::round(vertex.x + length1 * std::cos(a1))), float(std::round(vertex.y - length1 * std::sin(a1)))};
        end2 = {float(std::round(vertex.x + length2 * std::cos(a2))), float(std::round(vertex.y - length2 * std::sin(a2)))};
        surface.penWidth = 1;
        surface.drawLine(vertex.x, vertex.y, end1.x, end1.y, Palette16[kBlack]);
        surface.drawLine(end2.x, end2.y, vertex.x, vertex.y, Palette16[kBlack]);
        surface.drawCircle(vertex.x, vertex.y, float(radius), Palette16[kBlack]);
        outline = {QPoint(400, 300),
                   {*DrawingSurface::LinePixels(vertex.x, vertex.y, end1.x, end1.y),
                    *DrawingSurface::LinePixels(end2.x, end2.y, vertex.x, vertex.y)},
                   radius};
        const double d1 = std::atan2(vertex.y - end1.y, end1.x - vertex.x);
        const double d2 = std::atan2(vertex.y - end2.y, end2.x - vertex.x);
        const double sweep = std::remainder(d2 - d1, 2 * std::numbers::pi);
        drawnAngle = std::fabs(sweep) * 180 / std::numbers::pi;
        bisector = (d1 + sweep / 2) * 180 / 3.14;
    }

    double drawnAngle = 0;  // degrees, between the sides as drawn to whole pixels

    // Whether any pixel strictly between the sides and inside the circle
    // is left free by the outline.
    bool hasRoom() const
    {
        const int r = outline.radius;
        const int inside1 = SideOf(vertex, end1, int(end2.x), int(end2.y));
        const int inside2 = SideOf(vertex, end2, int(end1.x), int(end1.y));
        for (int y = 300 - r; y <= 300 + r; ++y)
            for (int x = 400 - r; x <= 400 + r; ++x)
                if ((x - 400) * (x - 400) + (y - 300) * (y - 300) < r * r &&
                    surface.image().pixel(x, y) != Palette16[kBlack] && SideOf(vertex, end1, x, y) == inside1 &&
                    SideOf(vertex, end2, x, y) == inside2)
                    return true;
        return false;
    }
};

struct RadiusFloor {
    int radius;
    double roomFrom;  // degrees: from this angle on every outline leaves room
};

void PrintTo(const RadiusFloor& f, std::ostream* os) { *os << "radius " << f.radius; }

class NarrowSeedAtRadius : public testing::TestWithParam<RadiusFloor> {};

// The 1-pixel sides of an angle under about 3 degrees may run so close
// that no pixel between them is free; wherever one is, the sector shows,
// and its fill stays inside the angle and the circle.
TEST_P(NarrowSeedAtRadius, FindsRoomWhereverTheOutlineLeavesSome)
{
    const auto [r, roomFrom] = GetParam();
    std::mt19937 random(r);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 400; ++i) {
        NarrowOutline o(r, 360 * unit(random), 1.5 + 10 * unit(random) * unit(random), 60 + 400 * unit(random),
                        60 + 400 * unit(random));
        const double angle = o.drawnAngle;
        const bool room = o.hasRoom();
        if (angle >= roomFrom) {
            ASSERT_TRUE(room) << "angle " << angle;
        }
        const std::optional<QPoint> seed = NarrowSectorSeed(o.surface.image(), kBlack, o.outline, o.bisector);
        ASSERT_EQ(seed.has_value(), room) << "angle " << angle;
        if (!seed) continue;
        o.surface.fillSolid = true;
        o.surface.fillColor = Palette16[kRed];
        o.surface.floodFillToBorder(seed->x(), seed->y(), Palette16[kBlack]);
        const SectorSeen seen = Seen(o.surface.image(), Palette16[kRed], o.vertex, o.end1, o.end2, r);
        ASSERT_GT(seen.pixels, 0);
        ASSERT_EQ(seen.outside, 0) << "angle " << angle;
        if (angle >= 5) {
            ASSERT_GE(seen.reach, r - 3) << "angle " << angle;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRadius, NarrowSeedAtRadius,
                         testing::Values(RadiusFloor{24, 5}, RadiusFloor{30, 4}, RadiusFloor{40, 3}));

class WideAngles : public testing::TestWithParam<Shape> {};

// Where the seed 10 px out along the bisector lies in the sector's open
// part, the painting is pixel for pixel what that seed paints.
TEST_P(WideAngles, PaintWhatTheSeedTenPixelsOutPaints)
{
    const Shape s = GetParam();
    const Painted p(Triangle(s.a, s.b, s.c));
    EXPECT_EQ(DifferingPixels(p.surface.image(), PaintedWithTheSeedTenPixelsOut(p.figure, p.measurement)), 0);
}

INSTANTIATE_TEST_SUITE_P(Triangles, WideAngles, testing::Values(
    Shape{"default", {450, 200}, {150, 500}, {600, 500}},
    Shape{"clockwise", {450, 200}, {600, 500}, {150, 500}},
    Shape{"short side", {400, 300}, {420, 310}, {600, 500}},
    Shape{"near the edge", {5, 5}, {300, 600}, {830, 620}},
    Shape{"vertex outside", {-100, 300}, {400, 100}, {500, 500}},
    Shape{"all outside", {-1e6f, 5e5f}, {1e6f, 1e6f}, {3e5f, -2e6f}},
    Shape{"A 16 B 87 C 77", {306, 575}, {474, 245}, {218, 524}},
    Shape{"C 14", {524, 21}, {390, 70}, {281, 416}},
    Shape{"A 15 at the edge", {21, 53}, {350, 466}, {443, 363}},
    Shape{"B 17 C 12", {335, 213}, {9, 362}, {829, 251}},
    Shape{"A 12", {801, 450}, {152, 436}, {430, 520}},
    Shape{"B 13", {321, 357}, {301, 106}, {275, 272}},
    Shape{"A 17 B 19", {649, 598}, {89, 62}, {434, 218}}),
    ShapeName);

// Four hundred triangles dragged anywhere, every angle 20 degrees or more.
TEST(WideAngles, RandomDragsPaintWhatTheSeedTenPixelsOutPaints)
{
    std::mt19937 random(28);
    std::uniform_int_distribution<int> x(-60, 900), y(-60, 690);
    int compared = 0;
    while (compared < 400) {
        const Figure f = Triangle({float(x(random)), float(y(random))}, {float(x(random)), float(y(random))},
                                  {float(x(random)), float(y(random))});
        if (InteriorAngle(f, 0) < 20.5 || InteriorAngle(f, 1) < 20.5 || InteriorAngle(f, 2) < 20.5) continue;
        const Painted p(f);
        ASSERT_EQ(DifferingPixels(p.surface.image(), PaintedWithTheSeedTenPixelsOut(p.figure, p.measurement)), 0)
            << f.vertexX[0] << ", " << f.vertexY[0] << "; " << f.vertexX[1] << ", " << f.vertexY[1] << "; "
            << f.vertexX[2] << ", " << f.vertexY[2];
        ++compared;
    }
}

}  // namespace
