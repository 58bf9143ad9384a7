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
    const std::vector<QRect>& rects() const { return rects_; }
    std::vector<QRect> take() { return std::exchange(rects_, {}); }

private:
    // Beyond this many boxes the list becomes their one bounding box, so
    // that adding stays cheap and a repaint copies one box, not a scatter.
    static constexpr std::size_t kMostRects = 16;
    std::vector<QRect> rects_;
};
