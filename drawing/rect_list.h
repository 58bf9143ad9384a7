#pragma once

#include <QRect>

#include <utility>
#include <vector>

// A few rectangles covering a set of pixels. A rectangle that meets one
// already held is merged with it, so the list stays short: three sectors
// make three boxes, not one box around the whole triangle.
class RectList {
public:
    void add(const QRect& rect);
    std::vector<QRect> take() { return std::exchange(rects_, {}); }

private:
    static constexpr std::size_t kMostRects = 16;
    std::vector<QRect> rects_;
};
