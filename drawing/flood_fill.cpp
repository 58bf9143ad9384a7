#include "drawing/flood_fill.h"

#include <algorithm>

const std::vector<FloodFill::Run>& FloodFill::reach(const QImage& image, int x, int y, QRgb border)
{
    painted_.clear();
    const int w = image.width(), h = image.height();
    if (x < 0 || y < 0 || x >= w || y >= h) return painted_;
    reached_.resize(std::size_t(w) * h);
    const QRgb* const pixels = reinterpret_cast<const QRgb*>(image.constBits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto open = [&](int xx, int yy) {
        return pixels[yy * stride + xx] != border && !reached_[std::size_t(yy) * w + xx];
    };
    if (!open(x, y)) return painted_;

    pending_.assign(1, {y, x, x});
    while (!pending_.empty()) {
        const Run seed = pending_.back();
        pending_.pop_back();
        // Each pending run holds candidate seeds of one row; extend every
        // open pixel in it to a whole run between border pixels.
        for (int sx = seed.x0; sx <= seed.x1; ++sx) {
            if (!open(sx, seed.y)) continue;
            int x0 = sx, x1 = sx;
            while (x0 > 0 && open(x0 - 1, seed.y)) --x0;
            while (x1 < w - 1 && open(x1 + 1, seed.y)) ++x1;
            std::fill(reached_.begin() + std::size_t(seed.y) * w + x0,
                      reached_.begin() + std::size_t(seed.y) * w + x1 + 1, 1);
            painted_.push_back({seed.y, x0, x1});
            if (seed.y > 0) pending_.push_back({seed.y - 1, x0, x1});
            if (seed.y < h - 1) pending_.push_back({seed.y + 1, x0, x1});
            sx = x1;
        }
    }
    for (const Run& run : painted_)
        std::fill(reached_.begin() + std::size_t(run.y) * w + run.x0,
                  reached_.begin() + std::size_t(run.y) * w + run.x1 + 1, 0);
    return painted_;
}
