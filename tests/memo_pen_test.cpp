/*
 * Drives the memo pen with simulated mouse input and checks canvas pixels, tool state and the
 * eraser ring. Command3 toggles the pen and Option1 picks colour, width or eraser, so each test
 * switches the pen on before it draws. Ink is read back with canvasAt, while a triangle side lying
 * over erased canvas is checked in the image from shown.
 */
#include "window_fixture.h"

namespace {

class MemoPen : public WindowTest {
protected:
    // Both bounds are inclusive, since QRect's right() and bottom() name the last pixel inside:
    // QRect(290, 290, 21, 21) scans 290 to 310 each way.
    int count(QRgb colour, QRect within)
    {
        int n = 0;
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x) n += canvasAt(x, y) == colour;
        return n;
    }
};

TEST_F(MemoPen, SwitchingOnAlwaysStartsWithTheThinRedPen)
{
    click(f().Command3);
    click(f().Option1(6));  // thick blue
    EXPECT_EQ(f().surface.penWidth, 6);
    // Off and on again: the second switch-on must drop the thick blue choice, taking the width
    // from 6 back to 3.
    click(f().Command3);
    click(f().Command3);
    EXPECT_TRUE(f().Option1(0)->isChecked());
    EXPECT_EQ(f().toolState.penColor, 12);
    EXPECT_EQ(f().surface.penWidth, 3);
    for (auto [i, o] : f().Option1) EXPECT_TRUE(o->isEnabled());
    for (auto [i, o] : f().Option2) EXPECT_FALSE(o->isEnabled());
    EXPECT_TRUE(f().Command3->font().bold());
}

TEST_F(MemoPen, StrokesAreChainsOfSegmentsInThePensColourAndWidth)
{
    click(f().Command3);
    press(300, 300);
    release(300, 300);
    EXPECT_EQ(count(Palette16[12], QRect(290, 290, 21, 21)), 0);  // a click draws nothing
    drag({300, 300}, {400, 300});
    EXPECT_EQ(canvasAt(350, 300), Palette16[12]);
    EXPECT_EQ(canvasAt(350, 301), Palette16[12]);
    // Width 3 centred on y 300 inks rows 299 to 301, so 302 is the first clear one.
    EXPECT_EQ(canvasAt(350, 302), Palette16[kWhite]);  // 3 pixels wide
    click(f().Option1(10));  // thick green
    drag({300, 400}, {400, 400});
    EXPECT_EQ(canvasAt(350, 403), Palette16[10]);
    // The straight way here from the last release at (400, 400) passes through (450, 450), where
    // ink would show.
    moveTo(500, 500);  // no button: nothing drawn
    EXPECT_EQ(canvasAt(450, 450), Palette16[kWhite]);
    // A stroke near a vertex leaves the vertex where it is.
    drag({600, 500}, {650, 520});
    EXPECT_EQ(f().figure.vertex(2), (Point{600, 500}));
}

struct PenCase { int option; int colour; int width; };

void PrintTo(const PenCase& c, std::ostream* os) { *os << "Option1(" << c.option << ")"; }

class PenStroke : public WindowTest, public testing::WithParamInterface<PenCase> {};

// A stroke across and one down cover the pen's width in rows and columns.
TEST_P(PenStroke, CoversThePensWidthAcross)
{
    const PenCase c = GetParam();
    click(f().Command3);
    click(f().Option1(c.option));
    drag({300, 300}, {400, 300});
    drag({600, 100}, {600, 200});
    // Counting inked pixels leaves open to which side of the centre an even width leans.
    int rows = 0, columns = 0;
    for (int y = 280; y <= 320; ++y) rows += canvasAt(350, y) == Palette16[c.colour];
    for (int x = 580; x <= 620; ++x) columns += canvasAt(x, 150) == Palette16[c.colour];
    EXPECT_EQ(rows, c.width);
    EXPECT_EQ(columns, c.width);
}

INSTANTIATE_TEST_SUITE_P(Pens, PenStroke, testing::Values(
    PenCase{0, kRed, 3}, PenCase{4, kRed, 6}, PenCase{9, kMagenta, 3}, PenCase{10, kLime, 6}));

TEST_F(MemoPen, TheEraserRingFollowsThePointerAndErasesStrokesAndSectorsButNoOverlay)
{
    click(f().Command3);
    drag({100, 300}, {200, 300});
    click(f().Option1(3));  // thin eraser
    EXPECT_TRUE(f().Shape1->isVisible());
    moveTo(150, 300);
    // Centred on the pointer: half of 15 by 33 off (150, 300) puts the top-left corner at (142.5,
    // 283.5).
    EXPECT_EQ(f().Shape1->box(), QRectF(150 - 7.5, 300 - 16.5, 15, 33));
    click(f().Option1(7));
    moveTo(150, 300);
    EXPECT_EQ(f().Shape1->box().width(), 25);
    drag({100, 300}, {200, 300});
    EXPECT_EQ(count(Palette16[12], QRect(100, 290, 101, 21)), 0);
    drag({440, 205}, {460, 215});  // across A's sector
    EXPECT_EQ(canvasAt(448, 210), Palette16[kWhite]);
    EXPECT_TRUE(f().Line1(0)->isVisible());
    const QImage image = shown();
    EXPECT_EQ(image.pixel(at(450, 202)), Palette16[kBlack]);  // the side over the erased canvas
    // A right press repaints the sectors; the ring stays with the pointer.
    press(300, 300, Qt::RightButton);
    release(300, 300, Qt::RightButton);
    EXPECT_EQ(canvasAt(448, 210), Palette16[12]);
    click(f().Option1(2));
    EXPECT_FALSE(f().Shape1->isVisible());
}

TEST_F(MemoPen, ARightReleaseEndsTheStrokeAndADragStepWipesIt)
{
    click(f().Command3);
    press(100, 400);
    moveTo(150, 400);
    press(150, 400, Qt::RightButton);
    release(150, 400, Qt::RightButton);
    EXPECT_EQ(f().toolState.penIsDown, 0);
    // The left button is still held, so a surviving stroke would ink (175, 400).
    moveTo(200, 400);
    EXPECT_EQ(canvasAt(175, 400), Palette16[kWhite]);
    release(200, 400);
    drag({100, 450}, {200, 450});
    click(f().Command3);
    EXPECT_FALSE(f().Shape1->isVisible());
    // With the pen off, a press at (600, 500) takes vertex 2 instead of drawing, and moving it
    // wipes the stroke at y 450.
    drag({600, 500}, {610, 500});
    EXPECT_EQ(canvasAt(150, 450), Palette16[kWhite]);
}

}  // namespace
