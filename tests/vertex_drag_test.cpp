#include "window_fixture.h"

namespace {

using VertexDrag = WindowTest;

TEST_F(VertexDrag, DraggingBMovesItsLetterAndSidesAndRemeasures)
{
    press(150, 500);
    EXPECT_EQ(f().toolState.draggedVertex, 2);
    EXPECT_EQ(f().windowPointer(), Qt::SizeAllCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SizeAllCursor);  // over every control
    moveTo(155, 490);
    moveTo(160, 480);
    EXPECT_EQ(f().figure.vertex(1), (Point{160, 480}));
    EXPECT_EQ(f().Label2(1)->position(), QPointF(120, 490));
    EXPECT_EQ(QPointF(f().Line1(0)->x2(), f().Line1(0)->y2()), QPointF(160, 480));
    EXPECT_EQ(QPointF(f().Line1(1)->x1(), f().Line1(1)->y1()), QPointF(160, 480));
    EXPECT_EQ(QPointF(f().Line1(2)->x1(), f().Line1(2)->y1()), QPointF(600, 500));  // untouched
    EXPECT_NE(f().Label5(1)->text(), " 45");
    release(160, 480);
    EXPECT_EQ(f().toolState.draggedVertex, 0);
    EXPECT_EQ(f().windowPointer(), Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

struct PickCase { int x, y; int vertex; };

void PrintTo(const PickCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }

class PickBox : public WindowTest, public testing::WithParamInterface<PickCase> {};

TEST_P(PickBox, ReachesThirtyAcrossAndFiftyUpOrDown)
{
    const PickCase c = GetParam();
    press(c.x, c.y);
    EXPECT_EQ(f().toolState.draggedVertex, c.vertex) << c.x << ", " << c.y;
    release(c.x, c.y);
}

INSTANTIATE_TEST_SUITE_P(AroundA, PickBox, testing::Values(
    PickCase{480, 200, 1}, PickCase{481, 200, 0}, PickCase{420, 200, 1}, PickCase{419, 200, 0},
    PickCase{450, 250, 1}, PickCase{450, 251, 0}, PickCase{450, 150, 1}, PickCase{450, 149, 0}));

TEST_F(VertexDrag, OverlappingReachDragsTheHigherNumberedVertex)
{
    drag({150, 500}, {470, 260});  // B next to A
    press(460, 230);
    EXPECT_EQ(f().toolState.draggedVertex, 2);
}

TEST_F(VertexDrag, AnyReleaseEndsTheDragAndARightPressWipesWhileItGoesOn)
{
    press(600, 500);
    moveTo(610, 500);
    press(610, 500, Qt::RightButton);  // wipes and repaints, the drag goes on
    EXPECT_EQ(f().toolState.draggedVertex, 3);
    moveTo(620, 500);
    EXPECT_EQ(f().figure.vertex(2), (Point{620, 500}));
    release(620, 500, Qt::RightButton);  // releasing either button ends it
    EXPECT_EQ(f().toolState.draggedVertex, 0);
    moveTo(640, 500);
    EXPECT_EQ(f().figure.vertex(2), (Point{620, 500}));
    release(640, 500);
}

TEST_F(VertexDrag, PastTheEdgeNothingIsClamped)
{
    drag({600, 500}, {900, 700});
    EXPECT_EQ(f().figure.vertex(2), (Point{900, 700}));
    EXPECT_EQ(f().Line1(1)->x2(), 900);
    drag({450, 215}, {-40, -45});  // below the letter Ａ, which stands over A
    EXPECT_EQ(f().figure.vertex(0), (Point{-40, -60}));
    EXPECT_EQ(f().figure.vertex(3), (Point{-40, -60}));
    int sum = 0;
    for (int k : {0, 1, 2}) sum += f().Label5(k)->text().toInt();
    EXPECT_EQ(sum, 180);
}

// The letter Ａ stands above A, its box ending a pixel above the vertex.
TEST_F(VertexDrag, APressOnTheTipOfADragsTheVertexNotTheLetter)
{
    drag({450, 215}, {470, 235});
    click(f().Command1);
    press(450, 200);
    EXPECT_EQ(f().toolState.draggedVertex, 1);
    moveTo(460, 190);
    EXPECT_EQ(f().figure.vertex(0), (Point{460, 190}));
    EXPECT_EQ(f().Label2(0)->position(), QPointF(460, 160));
    release(460, 190);
}

TEST_F(VertexDrag, APressOnALetterStartsNoDragButOneOnASideDoes)
{
    // Ｂ stands at (110, 510), within B's reach of 30 x 50.
    press(125, 520);
    EXPECT_EQ(f().toolState.draggedVertex, 0);
    release(125, 520);
    press(170, 500);  // on side BC, within reach
    EXPECT_EQ(f().toolState.draggedVertex, 2);
    release(170, 500);
}

TEST_F(VertexDrag, WithoutNonClearOnlyTheCurrentSectorsRemainWithItATrail)
{
    drag({450, 215}, {520, 215});
    EXPECT_EQ(canvasAt(448, 210), Palette16[kWhite]);  // the old A sector is gone
    click(f().Check3);
    drag({520, 215}, {450, 215});
    EXPECT_NE(canvasAt(510, 210), Palette16[kWhite]);  // the trail
    EXPECT_EQ(canvasAt(448, 210), Palette16[12]);
    press(300, 300, Qt::RightButton);  // a right press wipes the trail
    release(300, 300, Qt::RightButton);
    EXPECT_EQ(canvasAt(510, 210), Palette16[kWhite]);
    EXPECT_EQ(canvasAt(448, 210), Palette16[12]);
}

TEST_F(VertexDrag, BDraggedOntoCLeavesNoSectorAtA)
{
    drag({150, 500}, {600, 500});
    EXPECT_EQ(f().Label5(0)->text(), " 0");
    const QImage image = shown();
    const QPoint a = at(450, 200);
    for (int y = a.y() - 45; y <= a.y() + 45; ++y)
        for (int x = a.x() - 45; x <= a.x() + 45; ++x)
            ASSERT_NE(image.pixel(x, y), Palette16[kRed]) << x - at(0, 0).x() << ", " << y - at(0, 0).y();
}

TEST_F(VertexDrag, AMoveWithoutAPickOnlyKeepsThePosition)
{
    press(300, 300);
    moveTo(320, 330);
    EXPECT_EQ(f().toolState.lastX, 320);
    EXPECT_EQ(f().toolState.lastY, 330);
    EXPECT_EQ(f().figure.vertex(0), (Point{450, 200}));
    release(320, 330);
    EXPECT_EQ(f().toolState.lastX, 320);  // a release keeps no position
}

// The drawing area repaints only what changed; the window must look pixel
// for pixel as if it had been painted afresh as a whole.
TEST_F(VertexDrag, PartialRepaintsShowExactlyWhatAWholeRepaintShows)
{
    shown();
    RepaintScenario([&](const char* when) { ExpectSamePixels(shown(), repaintedWhole(), when); });
}

}  // namespace

namespace {

// A million pixels out and back: the single-precision table holds whole
// pixels exactly up to 2^24, so the vertex comes back exactly, and nothing
// is drawn wrong on the way.
TEST_F(VertexDrag, AMillionPixelsOutAndBackLeavesTheFigureExact)
{
    const QImage before = canvas().copy();
    press(150, 500);
    for (QPoint far : {QPoint(1000000, 1000000), QPoint(-1000000, 1000000), QPoint(-1000000, -1000000)}) {
        moveTo(far.x(), far.y());
        EXPECT_EQ(f().figure.vertex(1), (Point{float(far.x()), float(far.y())}));
        int sum = 0;
        for (int k : {0, 1, 2}) {
            const int v = f().Label5(k)->text().toInt();
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 180);
            sum += v;
        }
        EXPECT_EQ(sum, 180);
        EXPECT_EQ(canvas().pixel(159, 496), Palette16[kWhite]);  // B's sector went with B
    }
    moveTo(150, 500);
    release(150, 500);
    EXPECT_EQ(f().figure.vertex(1), (Point{150, 500}));
    EXPECT_EQ(canvas(), before);
    EXPECT_EQ(shown(), repaintedWhole());
}

}  // namespace
