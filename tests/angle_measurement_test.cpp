#include "geometry/angle_measurement.h"
#include "geometry/direction.h"

#include "triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

AngleMeasurement Measured(const Figure& f)
{
    AngleMeasurement m;
    MeasureAngles(f, m);
    return m;
}

TEST(Direction, UsesTheConstant314AndExactAxes)
{
    EXPECT_NEAR(*DirectionToward({0, 0}, {10, -10}), 45 * std::numbers::pi / 3.14, 1e-12);
    EXPECT_EQ(*DirectionToward({0, 0}, {10, 0}), 0.0);
    EXPECT_EQ(*DirectionToward({0, 0}, {-10, 0}), 180.0);
    EXPECT_EQ(*DirectionToward({0, 0}, {0, -10}), 90.0);
    EXPECT_EQ(*DirectionToward({0, 0}, {0, 10}), 270.0);
    EXPECT_FALSE(DirectionToward({5, 5}, {5, 5}).has_value());
    // Not continuous at the vertical: steeply right approaches 90.0456 from
    // below, steeply left 89.9544 from above.
    EXPECT_NEAR(*DirectionToward({0, 0}, {1, -100000}), 90.0456, 1e-3);
    EXPECT_NEAR(*DirectionToward({0, 0}, {-1, -100000}), 89.9544, 1e-3);
    EXPECT_NEAR(*DirectionToward({0, 0}, {10, 10}), 360 - 45.0228, 1e-3);
}

TEST(AngleMeasurement, DefaultTriangleReadsBlankSigned72And45ThenPlain63And180)
{
    const AngleMeasurement m = Measured(Triangle({450, 200}, {150, 500}, {600, 500}));
    EXPECT_NEAR(m.edgeDirA[0], 225.0228, 1e-4);
    EXPECT_NEAR(m.edgeDirA[1], 45.0228, 1e-4);
    EXPECT_EQ(m.edgeDirA[2], 180.0);
    EXPECT_FLOAT_EQ(m.edgeDirB[0], 296.53287f);
    EXPECT_EQ(m.edgeDirB[1], 0.0f);
    EXPECT_FLOAT_EQ(m.edgeDirB[2], 116.53288f);
    EXPECT_EQ(m.caption[0], " 72");
    EXPECT_EQ(m.caption[1], " 45");
    EXPECT_EQ(m.caption[2], "63");
    EXPECT_EQ(m.caption[8], "180");
}

struct TriangleCase { Point a, b, c; int ra, rb, rc; };

void PrintTo(const TriangleCase& t, std::ostream* os)
{
    *os << "A(" << t.a.x << "," << t.a.y << ") B(" << t.b.x << "," << t.b.y << ") C(" << t.c.x << "," << t.c.y << ")";
}

class Readouts : public testing::TestWithParam<TriangleCase> {};

TEST_P(Readouts, AreTheInteriorAnglesAddingUpTo180)
{
    const TriangleCase t = GetParam();
    const AngleMeasurement m = Measured(Triangle(t.a, t.b, t.c));
    EXPECT_EQ(m.readout(0), t.ra);
    EXPECT_EQ(m.readout(1), t.rb);
    EXPECT_EQ(m.readout(2), t.rc);
    EXPECT_EQ(m.caption[8], "180");
}

INSTANTIATE_TEST_SUITE_P(Figures, Readouts, testing::Values(
    TriangleCase{{450, 200}, {150, 500}, {600, 500}, 72, 45, 63},
    TriangleCase{{450, 200}, {450, 500}, {600, 500}, 27, 90, 63},   // a vertical side
    TriangleCase{{450, 200}, {600, 500}, {150, 500}, 72, 63, 45},   // clockwise: the interior angles too
    TriangleCase{{100, 100}, {100, 400}, {400, 400}, 45, 90, 45},
    TriangleCase{{100, 400}, {100, 100}, {400, 400}, 90, 45, 45},   // clockwise right angle
    TriangleCase{{300, 300}, {100, 300}, {500, 300}, 180, 0, 0},    // collinear, A between
    TriangleCase{{100, 300}, {500, 300}, {300, 300}, 0, 0, 180},    // collinear, C between
    TriangleCase{{100, 300}, {300, 300}, {500, 300}, 0, 180, 0},    // collinear, B between
    TriangleCase{{450, 200}, {600, 500}, {600, 500}, 0, 117, 63},   // B onto C from the left
    // A's sweep is 62.4999979 from the double and the single direction; at
    // single precision both it would be 62.5.
    TriangleCase{{693, 437}, {564, 269}, {375, 493}, 62, 78, 40}));

TEST(AngleMeasurement, ClockwiseVertexZeroHasTheVerticalSideToo)
{
    const AngleMeasurement m = Measured(Triangle({450, 200}, {600, 500}, {450, 500}));
    EXPECT_EQ(m.readout(0), 27);
    EXPECT_EQ(m.readout(2), 90);
}

TEST(AngleMeasurement, CoincidentVerticesKeepTheLastDefinedDirection)
{
    // B dragged along y = 500 onto C: B toward C was last 0.
    Figure f = Triangle({450, 200}, {150, 500}, {600, 500});
    AngleMeasurement m;
    MeasureAngles(f, m);
    f.MoveVertexBy(1, 449, 0);
    MeasureAngles(f, m);
    f.MoveVertexBy(1, 1, 0);
    MeasureAngles(f, m);
    EXPECT_EQ(m.edgeDirB[1], 0.0f);
    EXPECT_EQ(m.readout(0), 0);  // A toward B and toward C are one direction: 0, not 360
    EXPECT_EQ(m.readout(1), 117);
    EXPECT_EQ(m.readout(2), 63);
}

struct SweepCase { double sweep; int expected; };

void PrintTo(const SweepCase& c, std::ostream* os) { *os << "sweep " << c.sweep; }

class Rounding : public testing::TestWithParam<SweepCase> {};

TEST_P(Rounding, HalvesGoUpAndAFullTurnIsZero)
{
    EXPECT_EQ(WholeDegrees(GetParam().sweep), GetParam().expected) << GetParam().sweep;
}

INSTANTIATE_TEST_SUITE_P(Sweeps, Rounding, testing::Values(
    SweepCase{44.5, 45}, SweepCase{44.49, 44}, SweepCase{-315.5, 45}, SweepCase{0, 0}, SweepCase{0.49, 0},
    SweepCase{179.5, 180}, SweepCase{359.5, 0}, SweepCase{-0.3, 0}, SweepCase{-1e-9, 0}));

// The readouts of any vertex table, degenerate or far outside the area,
// lie between 0 and 180 and add up to the total; for a proper triangle they
// are its interior angles, each within a degree.
TEST(AngleMeasurement, AnyFigureReadsAnglesBetween0And180AddingUpToTheTotal)
{
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> near(-50, 50), far(-1000000, 1000000), pick(0, 3);
    Figure f = Triangle({450, 200}, {150, 500}, {600, 500});
    AngleMeasurement m;
    for (int step = 0; step < 200000; ++step) {
        const int j = step % 3;
        const int kind = pick(random);
        const float dx = float(kind == 0 ? far(random) : near(random)), dy = float(kind == 0 ? far(random) : near(random));
        f.MoveVertexBy(j, dx, dy);
        if (kind == 1) f.MoveVertexBy(j, f.vertexX[(j + 1) % 3] - f.vertexX[j], f.vertexY[(j + 1) % 3] - f.vertexY[j]);
        MeasureAngles(f, m);
        int sum = 0;
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(m.readout(k), 0) << "step " << step;
            ASSERT_LE(m.readout(k), 180) << "step " << step;
            sum += m.readout(k);
        }
        ASSERT_EQ(sum, 180) << "step " << step;
        if (TwiceArea(f) == 0) continue;
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(m.readout(k), InteriorAngle(f, k), 2.0) << "step " << step << " vertex " << k;
    }
}

}  // namespace
