// The program itself, started as a pupil starts it, seen on an X server.
#include "program_window.h"

namespace {

TEST_F(ProgramWindow, OpensWithTheLayoutOfItsControls)
{
    EXPECT_EQ(client.size(), QSize(1024, 687));
    const QImage shot = grab();
    struct Expected { const char* what; QPoint at; QRgb colour; };
    // The points follow from the layout: the frame is 838 x 630 at (8, 48), so its last pixel is
    // (845, 677), and its two-pixel edge puts the drawing area's origin at (10, 50). Grid line x =
    // 700 is thus at 710 and y = 100 at 150. The sector points lie a few pixels inside their
    // corners, clear of the sides.
    const Expected expected[] = {
        {"window background", {860, 60}, 0xFFC0FFC0},
        {"window background", {1015, 682}, 0xFFC0FFC0},
        {"check box background", {926, 106}, 0xFFC0FFC0},
        {"option button background", {636, 10}, 0xFFC0FFC0},
        {"frame, outer dark edge", {8, 48}, 0xFF808080},
        {"frame, inner dark edge", {9, 49}, 0xFF404040},
        {"frame, outer light edge", {845, 677}, 0xFFFFFFFF},
        {"frame, inner light edge", {844, 676}, 0xFFC0C0C0},
        {"drawing area", {735, 175}, 0xFFFFFFFF},
        {"grid line y = 100", {735, 150}, 0xFFC0C0C0},
        {"grid line x = 700", {710, 175}, 0xFFC0C0C0},
        {"sector at A", {458, 260}, 0xFFFF0000},
        {"sector at B", {169, 546}, 0xFF00FFFF},
        {"sector at C", {602, 545}, 0xFF00FF00},
        {"side BC", {400, 550}, 0xFF000000},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(shot.pixel(e.at), e.colour) << e.what << " at " << e.at.x() << ", " << e.at.y();
    // The heading: bright green letters on dark green.
    int dark = 0, bright = 0;
    // Only exact colours count among these 180 x 29 pixels; blended letter edges match neither, so
    // the bounds below are minimums.
    for (int y = 8; y < 37; ++y)
        for (int x = 8; x < 188; ++x) {
            dark += shot.pixel(x, y) == 0xFF008000;
            bright += shot.pixel(x, y) == 0xFF00FF00;
        }
    EXPECT_GT(dark, 1000);
    EXPECT_GT(bright, 200);
}

}  // namespace
