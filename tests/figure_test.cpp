/*
 * Checks a triangle's geometry without a window: its reset, picking a vertex by a point, and
 * moving one. Each test starts from a fresh default triangle, so no state passes between them.
 * Moves take indices from 0, while a pick answers 1 to 3, or 0 for no hit.
 */
#include "geometry/figure.h"

#include <gtest/gtest.h>

namespace {

Figure DefaultTriangle()
{
    Figure f;
    f.ResetFigure();
    return f;
}

TEST(Figure, ResetPlacesTheDefaultTriangleWithItsClosingCopy)
{
    const Figure f = DefaultTriangle();
    EXPECT_EQ(f.vertexCount, 3);
    EXPECT_EQ(f.vertex(0), (Point{450, 200}));
    EXPECT_EQ(f.vertex(1), (Point{150, 500}));
    EXPECT_EQ(f.vertex(2), (Point{600, 500}));
    EXPECT_EQ(f.vertex(3), f.vertex(0));
}

struct PickCase { float x, y; int expected; };

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PickCase.
void PrintTo(const PickCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }

class PickVertex : public testing::TestWithParam<PickCase> {};

TEST_P(PickVertex, BoxesAre61By101AndInclusive)
{
    const PickCase c = GetParam();
    EXPECT_EQ(DefaultTriangle().PickVertex(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

INSTANTIATE_TEST_SUITE_P(DefaultTriangle, PickVertex, testing::Values(
    PickCase{480, 250, 1}, PickCase{420, 150, 1},   // both differences at their bounds
    PickCase{481, 200, 0}, PickCase{419, 200, 0},   // 31 px to either side
    PickCase{450, 251, 0}, PickCase{450, 149, 0},   // 51 px above or below
    PickCase{150, 460, 2}, PickCase{630, 550, 3},
    PickCase{300, 350, 0}));

TEST(Figure, OverlappingPickBoxesGiveTheHigherNumberedVertex)
{
    Figure f = DefaultTriangle();
    f.MoveVertexBy(1, 320, -240);  // B to (470, 260)
    // The point is 10 across and 30 down from A at (450, 200), and 10 and 30 from B, so both boxes
    // hold it.
    EXPECT_EQ(f.PickVertex(460, 230), 2);
    f.MoveVertexBy(2, -140, -260);  // C to (460, 240)
    EXPECT_EQ(f.PickVertex(460, 230), 3);
}

TEST(Figure, MoveVertexByKeepsTheClosingCopyOfA)
{
    Figure f = DefaultTriangle();
    f.MoveVertexBy(0, 10, -5);
    EXPECT_EQ(f.vertex(0), (Point{460, 195}));
    EXPECT_EQ(f.vertex(3), (Point{460, 195}));
    // Moving C must leave the copy at index 3 where A's move put it.
    f.MoveVertexBy(2, -20, 0);
    EXPECT_EQ(f.vertex(2), (Point{580, 500}));
    EXPECT_EQ(f.vertex(3), (Point{460, 195}));
}

TEST(Figure, VerticesMayLeaveTheAreaAndComeBackExactly)
{
    Figure f = DefaultTriangle();
    // Whole numbers up to 2^24 are exact in a float, so -999850 and 1000500 lose nothing.
    f.MoveVertexBy(1, -1e6f, 1e6f);
    EXPECT_EQ(f.vertex(1), (Point{150 - 1e6f, 500 + 1e6f}));
    f.MoveVertexBy(1, 1e6f, -1e6f);
    EXPECT_EQ(f.vertex(1), (Point{150, 500}));
}

}  // namespace
