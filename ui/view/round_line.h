#pragma once

#include <utility>

// The pixels a straight line of some width with round ends covers: those
// whose centre lies within half the width of the segment, both ends
// included. Coordinates in pixels, y down; pixel (x, y) has its centre at
// (x + 0.5, y + 0.5).
class RoundLine {
public:
    RoundLine(double x1, double y1, double x2, double y2, double width);

    // The rows and columns the line covers.
    int top() const { return top_; }
    int bottom() const { return bottom_; }
    int left() const { return left_; }
    int right() const { return right_; }
    // The first and last column covered in row y; first > last when none is.
    std::pair<int, int> row(int y) const;

private:
    // Where the band between the two end discs is crossed by a row: x =
    // base + slope * y between two such lines for each of its two pairs of
    // sides (across and along the line). A pair parallel to the rows
    // instead holds the band's rows between yFrom and yTo.
    struct Sides {
        bool acrossRows;
        double slope, base1, base2;
        double yFrom, yTo;
    };
    static Sides SidesOf(double kx, double ky, double startX, double startY, double low, double high);
    double x1_, y1_, x2_, y2_, radius_;
    bool band_;
    Sides along_{}, across_{};
    int top_, bottom_, left_, right_;
};
