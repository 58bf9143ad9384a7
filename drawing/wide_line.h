#pragma once

#include <utility>

// A line of width w: the pixels a straight line of that width with round
// ends covers, those whose centre lies within w / 2 of the segment, both
// ends included. Coordinates in pixels, y down; pixel (x, y) has its centre
// at (x + centre, y + centre): 0.5 where a pixel is the square below right
// of its index (the overlays), 0 where the index names the pixel's centre
// (the canvas, which for an even width takes -0.5 instead, so that the line
// runs along the corner below right of its end pixels and its edges, as
// those of an odd width, fall between pixel centres).
class WideLine {
public:
    WideLine(double x1, double y1, double x2, double y2, double width, double centre = 0.5);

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
    double x1_, y1_, x2_, y2_, radius_, centre_;
    bool band_;
    Sides along_{}, across_{};
    int top_, bottom_, left_, right_;
};
