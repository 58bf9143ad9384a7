#include "window_fixture.h"

#include <QDropEvent>
#include <QMimeData>

namespace {

using DrawingAreaScreen = WindowTest;

// Whatever draws on the surface, in a handler of the area's own events or
// anywhere else, the screen follows without being told.
TEST_F(DrawingAreaScreen, EveryChangeOfTheSurfaceReachesTheScreen)
{
    shown();
    f().surface.drawLine(100, 100, 300, 200, Palette16[12]);
    const QImage now = shown();
    EXPECT_EQ(now.pixel(at(210, 155)), Palette16[12]);
    EXPECT_TRUE(now == repaintedWhole());
    drag({150, 500}, {230, 430});
    click(f().Command1);  // the reset clears and paints from a button's click
    EXPECT_TRUE(shown() == repaintedWhole());
}

// A baked line shows its own colour, also one the surface cannot hold, and
// the canvas below it stays as drawn.
TEST_F(DrawingAreaScreen, ABakedLineShowsItsColourOverTheCanvas)
{
    const QRgb teal = 0xFF1F7F6F;
    OverlayLine* line = f().Line3(3);  // the grid line at x = 150
    ASSERT_TRUE(line->isVisible());
    line->setColour(teal);
    const QImage now = shown();
    EXPECT_EQ(now.pixel(at(150, 325)), teal);
    EXPECT_EQ(now.pixel(at(151, 325)), Palette16[kWhite]);
    EXPECT_EQ(canvasAt(150, 325), Palette16[kWhite]);
    ExpectSamePixels(now, repaintedWhole(), "after the new colour");
    line->setColour(Palette16[kLightGrey]);
    EXPECT_EQ(shown().pixel(at(150, 325)), Palette16[kLightGrey]);
}

struct DropCase {
    const char* name;
    std::function<QByteArray(const Form1&)> data;
    bool moves;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class LetterDrop : public WindowTest, public testing::WithParamInterface<DropCase> {};

// Dropped at (100, 100) as the toolkit delivers a drop: only what this
// window's own letter drags carry moves the letter.
TEST_P(LetterDrop, OnlyTheWindowsOwnDragsMoveALetter)
{
    const DropCase c = GetParam();
    const QPointF before = f().Label2(3)->position();
    QMimeData mime;
    mime.setData(DrawingArea::kDragFormat, c.data(f()));
    const QPointF at(100, 100);
    QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f().gamen, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f().gamen, &move);
    QDropEvent drop(at, Qt::MoveAction, &mime, Qt::NoButton, {});
    QCoreApplication::sendEvent(f().gamen, &drop);
    EXPECT_EQ(enter.isAccepted(), c.moves);
    EXPECT_EQ(drop.isAccepted(), c.moves);
    EXPECT_EQ(f().Label2(3)->position(), c.moves ? QPointF(90, 85) : before);
}

INSTANTIATE_TEST_SUITE_P(Drops, LetterDrop, testing::Values(
    DropCase{"OwnDrag", [](const Form1& w) { return w.gamen->dragData("Label2", 3); }, true},
    DropCase{"SameNameWithoutKey", [](const Form1&) { return QByteArray("Label2:3"); }, false},
    DropCase{"AnotherRunsDrag", [](const Form1&) { return Form1().gamen->dragData("Label2", 3); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
