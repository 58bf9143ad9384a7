/*
 * Drives the straight-line tool through simulated clicks and drags, then reads the result back
 * from the tool state and the widgets. A press starts a line in the active slot, moves stretch it,
 * and a release ticks the slot's box and searches for the next free one. Slots count from 1 in the
 * tool state, with 0 for none, while the line and box arrays count from 0.
 */
#include "window_fixture.h"

namespace {

class StraightLines : public WindowTest {
protected:
    // The start height y tells lines apart later: whichever slot's y1 equals it holds this line.
    void drawLine(int y) { drag({100, y}, {300, y + 10}); }
    // Gives slot numbers counted from 1, in ascending order, to compare directly with
    // activeLineSlot.
    std::vector<int> usedSlots()
    {
        std::vector<int> used;
        for (auto [i, box] : f().Check1)
            if (box->isChecked()) used.push_back(i + 1);
        return used;
    }
};

TEST_F(StraightLines, ALineGoesToTheActiveSlotInTheChosenColour)
{
    click(f().Command5);
    EXPECT_EQ(f().toolState.lineMode, 1);
    EXPECT_TRUE(f().Command5->font().bold());
    EXPECT_TRUE(f().Option2(3)->isChecked());  // 黒 first
    click(f().Option2(2));                     // 青
    press(100, 100);
    moveTo(200, 150);
    EXPECT_EQ(f().toolState.lineInProgress, 1);
    EXPECT_EQ(f().Line4(0)->x2(), 200);  // the rubber band follows
    release(250, 180);
    EXPECT_EQ(f().Line4(0)->segment(), (Segment{{100, 100}, {250, 180}}));
    EXPECT_EQ(f().Line4(0)->colour(), Palette16[9]);
    EXPECT_TRUE(f().Check1(0)->isChecked());
    EXPECT_EQ(f().toolState.activeLineSlot, 2);
    // The line tool drags no vertex.
    drag({150, 500}, {200, 450});
    EXPECT_EQ(f().figure.vertex(1), (Point{150, 500}));
}

TEST_F(StraightLines, FreedSlotsAreOfferedLowestFirstAtTheNextSearch)
{
    click(f().Command5);
    // Starts at y = 50, 90, 130, 170 and 210 fill slots 1 to 5, so the search after the fifth
    // finds 6.
    for (int i = 0; i < 5; ++i) drawLine(50 + 40 * i);
    EXPECT_EQ(f().toolState.activeLineSlot, 6);
    click(f().Check1(1));  // untick 2: its line is parked
    EXPECT_EQ(f().Line4(1)->x1(), 1000);
    EXPECT_EQ(f().Line4(1)->x2(), 1000);
    // Slot 6 was chosen before 2 came free, so this line still goes there; the search that follows
    // it finds 2.
    drawLine(300);
    EXPECT_TRUE(f().Check1(5)->isChecked());
    drawLine(340);
    EXPECT_TRUE(f().Check1(1)->isChecked());
    EXPECT_EQ(f().Line4(1)->y1(), 340);
}

TEST_F(StraightLines, TheEighthLineSwitchesTheToolOffAndAFullSetRefusesIt)
{
    click(f().Command7);  // with the panel shown, 補助線 turns bold
    click(f().Command5);
    for (int i = 0; i < 8; ++i) drawLine(40 + 40 * i);
    EXPECT_EQ(f().toolState.lineMode, 0);
    EXPECT_EQ(f().toolState.activeLineSlot, 0);
    EXPECT_FALSE(f().Command5->font().bold());
    EXPECT_TRUE(f().Command7->font().bold());
    for (auto [i, o] : f().Option2) EXPECT_FALSE(o->isEnabled());
    EXPECT_EQ(usedSlots().size(), 8u);

    click(f().Command5);  // all slots used: nothing changes
    EXPECT_EQ(f().toolState.lineMode, 0);
    EXPECT_FALSE(f().Command5->font().bold());
    EXPECT_FALSE(f().Option2(0)->isEnabled());

    // Index 2 is slot 3, now the only free one, so the tool can be switched on again.
    click(f().Check1(2));
    click(f().Command5);
    EXPECT_EQ(f().toolState.activeLineSlot, 3);
}

TEST_F(StraightLines, EitherReleaseFinishesAndAPressWithoutMoveMakesADot)
{
    click(f().Command5);
    press(400, 400);
    release(400, 400);
    EXPECT_EQ(usedSlots(), std::vector<int>{1});
    EXPECT_EQ(f().Line4(0)->x1(), f().Line4(0)->x2());
    press(100, 100);
    moveTo(150, 150);
    press(150, 150, Qt::RightButton);  // wipes the canvas, starts nothing
    release(160, 170, Qt::RightButton);
    EXPECT_EQ(f().toolState.lineInProgress, 0);
    EXPECT_EQ(f().Line4(1)->x2(), 160);
    EXPECT_EQ(f().Line4(1)->y2(), 170);
    // The left button is still held from the press at (100, 100). The right release already
    // finished that line, so this one takes no slot and the next drag lands in slot 3.
    release(160, 170);
    // A release outside the area ends the line there.
    drag({700, 500}, {900, 700});
    EXPECT_EQ(f().Line4(2)->x2(), 900);
}

TEST_F(StraightLines, TheMemoPenSwitchesTheLineToolOff)
{
    click(f().Command5);
    // The line tool is still on here, so the pen's own click has to end it.
    click(f().Command3);
    EXPECT_EQ(f().toolState.lineMode, 0);
    EXPECT_EQ(f().toolState.memoMode, 1);
    EXPECT_FALSE(f().Command5->font().bold());
    for (auto [i, o] : f().Option2) EXPECT_FALSE(o->isEnabled());
}

}  // namespace
