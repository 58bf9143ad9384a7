#include "window_fixture.h"

namespace {

using DrawingAreaScreen = WindowTest;

// Whatever draws on the surface, in a handler of the area's own events or
// anywhere else, the screen follows without being told.
TEST_F(DrawingAreaScreen, EveryChangeOfTheSurfaceReachesTheScreen)
{
    shown();
    f().gamen->surface().drawLine(100, 100, 300, 200, Palette16[12]);
    const QImage now = shown();
    EXPECT_EQ(now.pixel(at(210, 155)), Palette16[12]);
    EXPECT_TRUE(now == repaintedWhole());
    drag({150, 500}, {230, 430});
    click(f().Command1);  // the reset clears and paints from a button's click
    EXPECT_TRUE(shown() == repaintedWhole());
}

}  // namespace
