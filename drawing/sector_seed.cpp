#include "drawing/sector_seed.h"

#include "geometry/direction.h"

#include <algorithm>
#include <cmath>

namespace {

// The pixel on the bisector first, then its four neighbours, then the
// corners: a narrow sector's room may lie half a pixel off the bisector.
constexpr int kAround[9][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

int Sign(double v)
{
    return (v > 0) - (v < 0);
}

// Twice the signed area of the side's end points and (x, y): which side
// of the line through them the pixel lies on, 0 on the line itself.
int SideOf(const PixelLine& side, long long x, long long y)
{
    return Sign(double((side.x2 - side.x1) * (y - side.y1) - (side.y2 - side.y1) * (x - side.x1)));
}

// Whether a pixel is room for the fill of one sector.
//
// A pixel strictly on one side of a side's true line is, in its column (a
// line steeper than 45 degrees: its row), on the same side of the line's
// only pixel there, which lies within half a pixel of the true line; in
// the same way a pixel strictly inside the true circle and off its outline
// lies inside the outline. As the 1-pixel lines and the circle are
// 8-connected and the fill goes by 4-connected steps, a fill from such a
// pixel stays between the sides and inside the circle.
class Room {
public:
    Room(const QImage& canvas, std::uint8_t border, const SectorOutline& outline, double ux, double uy)
        : canvas_(canvas), border_(border), outline_(outline)
    {
        for (int i = 0; i < 2; ++i) {
            const PixelLine& side = outline.sides[i];
            inward_[i] = Sign(double(side.x2 - side.x1) * uy - double(side.y2 - side.y1) * ux);
        }
    }

    // False when the bisector runs along a side: then no pixel is room.
    bool hasInside() const { return inward_[0] != 0 && inward_[1] != 0; }

    // Squared distance from the vertex of a pixel that is room, else -1.
    long long at(long long x, long long y) const
    {
        if (x < 0 || y < 0 || x >= canvas_.width() || y >= canvas_.height()) return -1;
        const long long dx = x - outline_.vertex.x(), dy = y - outline_.vertex.y();
        const long long r = outline_.radius;
        if (dx * dx + dy * dy >= r * r) return -1;
        for (int i = 0; i < 2; ++i)
            if (SideOf(outline_.sides[i], x, y) != inward_[i]) return -1;
        if (canvas_.constScanLine(int(y))[x] == border_) return -1;
        return dx * dx + dy * dy;
    }

private:
    const QImage& canvas_;
    std::uint8_t border_;
    const SectorOutline& outline_;
    int inward_[2] = {0, 0};
};

// The room nearest the arc on or beside the bisector (ux, uy).
std::optional<QPoint> AlongBisector(const Room& room, const SectorOutline& outline, double ux, double uy)
{
    const long long vx = outline.vertex.x(), vy = outline.vertex.y();
    for (double d = outline.radius - 0.5; d >= 1; d -= 0.5) {
        const long long cx = std::llround(vx + d * ux), cy = std::llround(vy + d * uy);
        for (const auto& [dx, dy] : kAround)
            if (room.at(cx + dx, cy + dy) >= 0) return QPoint(int(cx + dx), int(cy + dy));
    }
    return std::nullopt;
}

// The room farthest from the vertex anywhere in the circle: what is left
// of a sector whose sides run so close that nothing near the bisector is.
std::optional<QPoint> FarthestRoom(const Room& room, const SectorOutline& outline, const QImage& canvas)
{
    const int r = outline.radius, vx = outline.vertex.x(), vy = outline.vertex.y();
    std::optional<QPoint> best;
    long long bestDistance = -1;
    for (int y = std::max(vy - r, 0); y <= std::min(vy + r, canvas.height() - 1); ++y)
        for (int x = std::max(vx - r, 0); x <= std::min(vx + r, canvas.width() - 1); ++x)
            if (const long long distance = room.at(x, y); distance > bestDistance) {
                best = QPoint(x, y);
                bestDistance = distance;
            }
    return best;
}

}  // namespace

std::optional<QPoint> NarrowSectorSeed(const QImage& canvas, std::uint8_t border, const SectorOutline& outline,
                                       double bisector)
{
    const double t = kPiApprox * bisector / 180;
    const double ux = std::cos(t), uy = -std::sin(t);  // y grows downward
    const Room room(canvas, border, outline, ux, uy);
    if (!room.hasInside()) return std::nullopt;
    if (const std::optional<QPoint> seed = AlongBisector(room, outline, ux, uy)) return seed;
    return FarthestRoom(room, outline, canvas);
}
