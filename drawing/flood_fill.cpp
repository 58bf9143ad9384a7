/*
 * Collects the fill as horizontal runs, driven by a stack of candidate ranges. Each open pixel in
 * a popped range grows into a whole run, which is marked in a bitmap, recorded, and pushed as a
 * candidate range for the rows above and below. The bitmap outlives the call and must be all zero
 * between calls.
 */
#include "drawing/flood_fill.h"

const std::vector<FloodFill::Run>& FloodFill::reach(const QImage& image, int x, int y, std::uint8_t border)
{
    painted_.clear();
    const int w = image.width(), h = image.height();
    if (x < 0 || y < 0 || x >= w || y >= h) return painted_;
    reached_.resize((std::size_t(w) * h + 63) / 64);
    const uchar* const pixels = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    auto open = [&](int xx, int yy) {
        return pixels[yy * stride + xx] != border && !reached(std::size_t(yy) * w + xx);
    };
    if (!open(x, y)) return painted_;

    pending_.assign(1, {y, x, x});
    while (!pending_.empty()) {
        const Run seed = pending_.back();
        pending_.pop_back();
        // Each pending run holds candidate seeds of one row; extend every
        // open pixel in it to a whole run between border pixels.
        for (int sx = seed.x0; sx <= seed.x1; ++sx) {
            // Another run may have covered this pixel since the range was pushed.
            if (!open(sx, seed.y)) continue;
            int x0 = sx, x1 = sx;
            while (x0 > 0 && open(x0 - 1, seed.y)) --x0;
            while (x1 < w - 1 && open(x1 + 1, seed.y)) ++x1;
            mark(std::size_t(seed.y) * w + x0, std::size_t(seed.y) * w + x1, true);
            painted_.push_back({seed.y, x0, x1});
            if (seed.y > 0) pending_.push_back({seed.y - 1, x0, x1});
            if (seed.y < h - 1) pending_.push_back({seed.y + 1, x0, x1});
            // The pixel after x1 is closed or off the image, so the loop may skip it.
            sx = x1;
        }
    }
    // Undoing just the recorded runs spares wiping the whole bitmap.
    for (const Run& run : painted_) mark(std::size_t(run.y) * w + run.x0, std::size_t(run.y) * w + run.x1, false);
    return painted_;
}

void FloodFill::mark(std::size_t first, std::size_t last, bool on)
{
    for (std::size_t word = first / 64; word <= last / 64; ++word) {
        const std::size_t from = word == first / 64 ? first % 64 : 0, to = word == last / 64 ? last % 64 : 63;
        // Bits 3 to 5 give 0b111111 & ~0b111 = 0b111000; 63 is separate because shifting by 64 is
        // undefined.
        const std::uint64_t bits = (to == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (to + 1)) - 1) & ~((std::uint64_t(1) << from) - 1);
        reached_[word] = on ? reached_[word] | bits : reached_[word] & ~bits;
    }
}
