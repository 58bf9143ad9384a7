#include "window_fixture.h"

namespace {

using Readouts = WindowTest;

TEST_F(Readouts, AngleAndTotalAreShownIndependently)
{
    click(f().Check2(0));
    for (int i : {0, 1, 2}) {
        EXPECT_TRUE(f().Label3(i)->isVisible());
        EXPECT_TRUE(f().Label5(i)->isVisible());
        EXPECT_TRUE(f().Label6(i)->isVisible());
    }
    EXPECT_FALSE(f().Label5(8)->isVisible());
    EXPECT_EQ(f().Label5(0)->text(), " 72");
    click(f().Check2(1));
    EXPECT_TRUE(f().Label3(8)->isVisible());
    EXPECT_EQ(f().Label5(8)->text(), "180");
    click(f().Check2(0));
    EXPECT_FALSE(f().Label5(2)->isVisible());
    EXPECT_TRUE(f().Label5(8)->isVisible());
    EXPECT_EQ(f().Label5(2)->text(), "63");
}

TEST_F(Readouts, ValuesStayNextToTheDegreeSign)
{
    click(f().Check2(0));
    click(f().Check2(1));
    for (int i : {0, 1, 2, 8}) EXPECT_EQ(f().Label5(i)->geometry().right() + 1, 1008) << i;
    // A clockwise drag does not make the readouts reflex.
    drag({150, 500}, {750, 450});
    for (int i : {0, 1, 2}) EXPECT_LE(f().Label5(i)->text().toInt(), 180);
}

}  // namespace
