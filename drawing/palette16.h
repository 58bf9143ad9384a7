#pragma once

#include <QRgb>

#include <array>
#include <cstdint>

// The sixteen colours the program draws with, by index.
inline constexpr std::array<QRgb, 16> Palette16 = {
    0xFF000000, 0xFF000080, 0xFF008000, 0xFF008080,
    0xFF800000, 0xFF800080, 0xFF808000, 0xFFC0C0C0,
    0xFF808080, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF,
    0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF,
};

// The indices the program uses by name.
inline constexpr int kBlack = 0;
inline constexpr int kGreen = 2;       // 008000
inline constexpr int kLightGrey = 7;   // C0C0C0
inline constexpr int kBlue = 9;        // 0000FF
inline constexpr int kLime = 10;       // 00FF00, the 緑 of the pens and lines
inline constexpr int kCyan = 11;       // 00FFFF
inline constexpr int kRed = 12;        // FF0000
inline constexpr int kMagenta = 13;    // FF00FF, the 紫 of the pens
inline constexpr int kYellow = 14;     // FFFF00
inline constexpr int kWhite = 15;      // the canvas's background

// The entry of Palette16 that holds `colour`; for a colour outside it, the
// nearest entry, as the surface can hold no other.
constexpr std::uint8_t PaletteIndex(QRgb colour)
{
    int best = 0;
    long long bestDistance = -1;
    for (int i = 0; i < int(Palette16.size()); ++i) {
        const long long r = qRed(colour) - qRed(Palette16[i]), g = qGreen(colour) - qGreen(Palette16[i]),
                        b = qBlue(colour) - qBlue(Palette16[i]);
        const long long distance = r * r + g * g + b * b;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
        if (distance == 0) break;
    }
    return std::uint8_t(best);
}
