#pragma once

#include <QImage>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <vector>

// Border-bounded area fill, 4-connected: from the seed, paints every pixel
// reachable by steps left, right, up and down without entering a pixel of
// the border colour; the image edge bounds it too. Walks the image by
// horizontal runs with an explicit stack, never recursively.
class FloodFill {
public:
    struct Run { int y, x0, x1; };

    // The runs (y, x0..x1 inclusive) to paint, found on `image`, of one
    // byte a pixel, without changing it; the border is the pixels that hold
    // the byte `border`. None when the seed lies outside the image or on a
    // border pixel. Valid until the next call.
    const std::vector<Run>& reach(const QImage& image, int x, int y, std::uint8_t border);

private:
    bool reached(std::size_t pixel) const { return reached_[pixel / 64] >> (pixel % 64) & 1; }
    // Marks or clears the pixels first..last of the image, in row order.
    void mark(std::size_t first, std::size_t last, bool on);

    std::vector<std::uint64_t> reached_;  // one bit per pixel, cleared after each fill
    std::vector<Run> pending_;
    std::vector<Run> painted_;
};
