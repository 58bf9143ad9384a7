/*
 * Drives the auxiliary-line panel by clicks and drags in the window: Command7 toggles the panel,
 * the Check4 boxes show the parallels in Line5, and the Check5 boxes show the extension rays in
 * Line6.
 */
#include "window_fixture.h"

namespace {

using AuxiliaryPanel = WindowTest;

TEST_F(AuxiliaryPanel, TickedLinesStandWhereTheyBelongAndFollowADrag)
{
    EXPECT_FALSE(f().Check4(0)->isVisible());
    click(f().Command7);
    EXPECT_EQ(f().toolState.auxPanelOn, 1);
    EXPECT_TRUE(f().Label8->isVisible());
    for (auto [k, box] : f().Check4) click(box);
    for (auto [k, box] : f().Check5) click(box);
    EXPECT_EQ(f().Line5(0)->segment(), (Segment{{750, 350}, {450, 650}}));
    EXPECT_EQ(f().Line5(2)->segment(), (Segment{{225, 650}, {75, 350}}));
    EXPECT_EQ(f().Line6(0)->segment(), (Segment{{150, 500}, {-150, 800}}));
    EXPECT_EQ(f().Line6(3)->segment(), (Segment{{150, 500}, {-300, 500}}));
    EXPECT_EQ(f().Line6(5)->segment(), (Segment{{600, 500}, {750, 800}}));
    for (auto [k, line] : f().Line6) EXPECT_TRUE(line->isVisible());

    click(f().Check5(2));  // unticked: hidden, and it stays so while dragging
    // The press lands 15 pixels below A, and A moves by the pointer's offset of (10, 10): it ends
    // at (460, 210), not under the pointer.
    drag({450, 215}, {460, 225});
    EXPECT_FALSE(f().Line6(2)->isVisible());
    EXPECT_EQ(f().Line5(1)->segment(), (Segment{{235, 210}, {685, 210}}));
    // B to A is now (310, -290), laid off once more beyond A.
    EXPECT_EQ(f().Line6(1)->segment(), (Segment{{460, 210}, {770, -80}}));
}

TEST_F(AuxiliaryPanel, HidingThePanelUnticksAndRemovesEverything)
{
    click(f().Command7);
    click(f().Check4(1));
    click(f().Check5(4));
    click(f().Command7);
    EXPECT_EQ(f().toolState.auxPanelOn, 0);
    EXPECT_FALSE(f().Check4(1)->isChecked());
    EXPECT_FALSE(f().Line5(1)->isVisible());
    EXPECT_FALSE(f().Line6(4)->isVisible());
    EXPECT_FALSE(f().Label9->isVisible());
    click(f().Command7);
    // Opening the panel again tells ticks that were cleared from ticks merely hidden with it.
    for (auto [k, box] : f().Check5) EXPECT_FALSE(box->isChecked());
    for (auto [k, line] : f().Line6) EXPECT_FALSE(line->isVisible());
}

}  // namespace
