#pragma once

#include <QRect>

#include <algorithm>

// Spans of pixels (y, x0..x1 inclusive) gathered into one box while each
// touches it, diagonally too. Plain integers: this runs for every span of
// every drawing operation.
class TouchingSpans {
public:
    bool isEmpty() const { return right_ < left_; }
    QRect box() const { return QRect(QPoint(left_, top_), QPoint(right_, bottom_)); }

    bool touches(int y, int x0, int x1) const
    {
        return x0 <= right_ + 1 && x1 >= left_ - 1 && y >= top_ - 1 && y <= bottom_ + 1;
    }
    void add(int y, int x0, int x1)
    {
        if (isEmpty()) {
            restart(y, x0, x1);
            return;
        }
        left_ = std::min(left_, x0);
        right_ = std::max(right_, x1);
        top_ = std::min(top_, y);
        bottom_ = std::max(bottom_, y);
    }
    void restart(int y, int x0, int x1)
    {
        left_ = x0;
        right_ = x1;
        top_ = bottom_ = y;
    }

private:
    int left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;
};
