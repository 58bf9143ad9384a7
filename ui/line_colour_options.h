#pragma once

#include "drawing/palette16.h"

// The five straight-line colours, Option2(0..4) by index, in one row on
// the window: 赤 黄 青 緑 黒 from left to right.
struct LineColourOption {
    const char* caption;
    int left;    // pixels of the window
    int colour;  // palette index
};

inline constexpr LineColourOption kLineColourOptions[] = {
    {"赤", 312, kRed}, {"緑", 432, kLime}, {"青", 392, kBlue}, {"黒", 472, kBlack}, {"黄", 352, kYellow},
};
inline constexpr int kLineColourTop = 8;
inline constexpr int kLineColourWidth = 33;

// 黒, which every switch-on of the line tool and the reset choose.
inline constexpr int kFirstLineColour = 3;
