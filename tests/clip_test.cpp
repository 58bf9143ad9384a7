/*
 * Checks that ClipSegmentToBox cuts a segment to a 100 by 50 box along the segment's own line,
 * keeps the order of its ends and gives no value on a miss, with one named test for each row of
 * the table.
 */
#include "geometry/clip.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr Box kBox{0, 0, 100, 50};

struct ClipCase {
    const char* name;
    Segment segment;
    std::optional<ClippedSegment> expected;
};

class Clip : public testing::TestWithParam<ClipCase> {};

TEST_P(Clip, CutsAlongTheSegmentsOwnDirection)
{
    const std::optional<ClippedSegment> clipped = ClipSegmentToBox(GetParam().segment, kBox);
    ASSERT_EQ(clipped.has_value(), GetParam().expected.has_value());
    // Both lack a value here, a miss as expected; going on would dereference an empty optional.
    if (!clipped) return;
    const ClippedSegment& e = *GetParam().expected;
    EXPECT_DOUBLE_EQ(clipped->x1, e.x1);
    EXPECT_DOUBLE_EQ(clipped->y1, e.y1);
    EXPECT_DOUBLE_EQ(clipped->x2, e.x2);
    EXPECT_DOUBLE_EQ(clipped->y2, e.y2);
}

// KeepsItsOrder drops 60 over 300, so y is 30 at x = 100 and 10 at x = 0. PassesTheCorner reaches
// y = 0 at x = 110, past the right side.
INSTANTIATE_TEST_SUITE_P(Segments, Clip, testing::Values(
    ClipCase{"Inside", {{10, 10}, {90, 40}}, ClippedSegment{10, 10, 90, 40}},
    ClipCase{"CrossesBothSides", {{-100, 25}, {200, 25}}, ClippedSegment{0, 25, 100, 25}},
    ClipCase{"KeepsItsOrder", {{200, 50}, {-100, -10}}, ClippedSegment{100, 30, 0, 10}},
    ClipCase{"Diagonal", {{-50, -25}, {150, 75}}, ClippedSegment{0, 0, 100, 50}},
    ClipCase{"OnTheEdge", {{0, 50}, {100, 50}}, ClippedSegment{0, 50, 100, 50}},
    ClipCase{"APointInside", {{5, 5}, {5, 5}}, ClippedSegment{5, 5, 5, 5}},
    ClipCase{"Outside", {{-10, -10}, {-1, 60}}, std::nullopt},
    ClipCase{"PassesTheCorner", {{90, -20}, {120, 10}}, std::nullopt},
    ClipCase{"FarAway", {{-1e9f, 25}, {1e9f, 25}}, ClippedSegment{0, 25, 100, 25}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
