/*
 * Checks ParallelLine and ExtensionRay against exact endpoints, on the triangle ResetFigure leaves
 * and again after A moves.
 */
#include "geometry/auxiliary_lines.h"

#include <gtest/gtest.h>

namespace {

TEST(AuxiliaryLines, ParallelsAndRaysOfTheDefaultTriangle)
{
    Figure f;
    f.ResetFigure();
    // Each parallel is centred on the vertex opposite its side and has that side's length: AB,
    // (-300, 300), centred on C (600, 500).
    const Segment parallels[] = {{{750, 350}, {450, 650}}, {{225, 200}, {675, 200}}, {{225, 650}, {75, 350}}};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ParallelLine(f, k), parallels[k]) << "parallel " << k;
    const Segment rays[] = {{{150, 500}, {-150, 800}}, {{450, 200}, {750, -100}}, {{600, 500}, {1050, 500}},
                            {{150, 500}, {-300, 500}}, {{450, 200}, {300, -100}}, {{600, 500}, {750, 800}}};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(ExtensionRay(f, k), rays[k]) << "ray " << k;
}

TEST(AuxiliaryLines, RaysAlongCaReadAFromTheClosingCopy)
{
    Figure f;
    f.ResetFigure();
    f.MoveVertexBy(0, 10, 20);  // A (460, 220), and so its closing copy
    // C to A is now (-140, -280), laid off again beyond A.
    EXPECT_EQ(ExtensionRay(f, 4), (Segment{{460, 220}, {320, -60}}));
    EXPECT_EQ(ExtensionRay(f, 5), (Segment{{600, 500}, {740, 780}}));
}

}  // namespace
