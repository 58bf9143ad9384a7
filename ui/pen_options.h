#pragma once

#include "drawing/palette16.h"

// The twelve memo pens, Option1(0..11) by index. They stand in two rows,
// each 赤 黄 青 緑 紫 消しゴム from left to right: 太字 above, headed by
// Label4(0), and 細字 below, headed by Label4(1); a row's value is the
// index of its heading.
enum class PenRow { Thick = 0, Thin = 1 };

struct PenOption {
    const char* caption;
    PenRow row;
    int left, width;  // pixels of the window; the row gives the top
    int colour;       // palette index
    int penWidth;     // pixels
    int ringWidth;    // the eraser ring's width in pixels; 0 for no ring
};

inline constexpr PenOption kPenOptions[] = {
    {"赤", PenRow::Thin, 640, 57, kRed, 3, 0},    {"黄", PenRow::Thin, 680, 57, kYellow, 3, 0},
    {"青", PenRow::Thin, 720, 57, kBlue, 3, 0},   {"消しゴム", PenRow::Thin, 840, 65, kWhite, 15, 15},
    {"赤", PenRow::Thick, 640, 57, kRed, 6, 0},   {"黄", PenRow::Thick, 680, 57, kYellow, 6, 0},
    {"青", PenRow::Thick, 720, 57, kBlue, 6, 0},  {"消しゴム", PenRow::Thick, 840, 65, kWhite, 25, 25},
    {"緑", PenRow::Thin, 760, 57, kLime, 3, 0},   {"紫", PenRow::Thin, 800, 41, kMagenta, 3, 0},
    {"緑", PenRow::Thick, 760, 57, kLime, 6, 0},  {"紫", PenRow::Thick, 800, 41, kMagenta, 6, 0},
};

constexpr int PenRowTop(PenRow row)
{
    return row == PenRow::Thick ? 8 : 24;
}

// 細字 赤, which every switch-on of the memo pen and the reset choose.
inline constexpr int kFirstPen = 0;
