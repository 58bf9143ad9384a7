#include "drawing/rect_list.h"

void RectList::add(const QRect& rect)
{
    if (rect.isEmpty()) return;
    QRect merged = rect;
    // Merging can make the box meet others, so look again until none does.
    for (bool met = true; met;) {
        met = false;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            if (!rects_[i].adjusted(-1, -1, 1, 1).intersects(merged)) continue;
            merged |= rects_[i];
            rects_[i] = rects_.back();
            rects_.pop_back();
            met = true;
            break;
        }
    }
    rects_.push_back(merged);
    if (rects_.size() > kMostRects) {
        QRect all;
        for (const QRect& r : rects_) all |= r;
        rects_.assign(1, all);
    }
}
