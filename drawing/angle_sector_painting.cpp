#include "drawing/angle_sector_painting.h"

#include "drawing/palette16.h"
#include "drawing/sector_seed.h"
#include "geometry/direction.h"
#include "geometry/point.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

constexpr double kSeedDistance = 10;
// Degrees. From this readout on, the point kSeedDistance out along the
// bisector lies well inside the sector's open part; below it that point
// may lie on a side or in a pocket between the two sides near the vertex.
constexpr int kRoomyAngle = 20;

// The two sides at vertex k, as entries of the vertex table, in the order
// they are drawn.
std::pair<std::pair<int, int>, std::pair<int, int>> SidesAt(int k, int n)
{
    if (k == 0) return {{0, 1}, {n - 1, n}};
    return {{k - 1, k}, {k, k + 1}};
}

// Middle of the counter-clockwise sweep from `from` to `to`, in degrees.
double MiddleOfSweep(double from, double to)
{
    return (from + to) / 2 + (from < to ? 0 : 180);
}

// The bisector points into the interior angle: the sweep from the side
// toward the next vertex to the side toward the previous one, or the other
// way round when the figure runs clockwise.
double Bisector(const AngleMeasurement& m, int k, bool clockwise)
{
    const double next = k == 0 ? m.edgeDirA[0] : double(m.edgeDirB[k]);
    const double previous = k == 0 ? double(m.edgeDirB[0]) : m.edgeDirA[k];
    return clockwise ? MiddleOfSweep(previous, next) : MiddleOfSweep(next, previous);
}

void DrawSides(DrawingSurface& s, const Figure& f, int k, QRgb colour, const QRect* within)
{
    const auto [first, second] = SidesAt(k, f.vertexCount);
    for (const auto& [a, b] : {first, second}) {
        if (within)
            s.drawLinePart(f.vertexX[a], f.vertexY[a], f.vertexX[b], f.vertexY[b], colour, *within);
        else
            s.drawLine(f.vertexX[a], f.vertexY[a], f.vertexX[b], f.vertexY[b], colour);
    }
}

// The seed of a narrow angle's fill, where its sector has room; none when
// its outline is not drawn or leaves no room.
std::optional<QPoint> NarrowSeed(const DrawingSurface& s, const Figure& f, int k, int r, double bisector)
{
    const double vx = std::nearbyint(f.vertexX[k]), vy = std::nearbyint(f.vertexY[k]);
    if (std::fabs(vx) > kFar || std::fabs(vy) > kFar) return std::nullopt;
    SectorOutline outline{QPoint(int(vx), int(vy)), {}, r};
    const auto [first, second] = SidesAt(k, f.vertexCount);
    int i = 0;
    for (const auto& [a, b] : {first, second}) {
        const std::optional<PixelLine> side =
            DrawingSurface::LinePixels(f.vertexX[a], f.vertexY[a], f.vertexX[b], f.vertexY[b]);
        if (!side) return std::nullopt;
        outline.sides[i++] = *side;
    }
    return NarrowSectorSeed(s.image(), kBlack, outline, bisector);
}

// Where the fill of vertex k starts: kSeedDistance out along the bisector,
// or for a narrow angle where its sector has room. None when that point
// lies off the canvas, as for a vertex dragged out of the drawing area:
// then the fill would paint nothing.
std::optional<QPoint> FillSeed(const DrawingSurface& s, const Figure& f, const AngleMeasurement& m, int k, int r,
                               bool clockwise)
{
    const double bisector = Bisector(m, k, clockwise);
    const double t = kPiApprox * bisector / 180;
    const double sx = std::nearbyint(f.vertexX[k] + kSeedDistance * std::cos(t));
    const double sy = std::nearbyint(f.vertexY[k] - kSeedDistance * std::sin(t));
    if (!(sx >= 0 && sy >= 0 && sx < s.image().width() && sy < s.image().height())) return std::nullopt;
    const QPoint seed{int(sx), int(sy)};
    if (m.readout(k) >= kRoomyAngle) return seed;
    return NarrowSeed(s, f, k, r, bisector).value_or(seed);
}

void PaintSector(DrawingSurface& s, const Figure& f, const AngleMeasurement& m, int k, bool clockwise)
{
    // An angle that reads 0 has no sector to show; a fill would spread over
    // the whole disc between its two coinciding sides.
    if (m.readout(k) == 0) return;
    const float px = f.vertexX[k], py = f.vertexY[k];
    const int r = SectorRadius(m.readout(k));
    // The fill starts inside the circle and cannot leave it, so only the
    // part of the black sides within the circle's box can bound it; the
    // white cover below still runs the whole length of both sides.
    const QRect disc(int(std::floor(px)) - r - 1, int(std::floor(py)) - r - 1, 2 * r + 3, 2 * r + 3);
    DrawSides(s, f, k, Palette16[kBlack], &disc);
    s.drawCircle(px, py, float(r), Palette16[kBlack]);

    s.fillSolid = true;
    s.fillColor = Palette16[kRed - k];
    if (const std::optional<QPoint> seed = FillSeed(s, f, m, k, r, clockwise))
        s.floodFillToBorder(seed->x(), seed->y(), Palette16[kBlack]);
    s.fillSolid = false;

    s.drawCircle(px, py, float(r), Palette16[kWhite]);
    DrawSides(s, f, k, Palette16[kWhite], nullptr);
}

}  // namespace

int SectorRadius(int readout)
{
    return readout >= 40 ? 30 : 40;
}

void PaintAngleSectors(DrawingSurface& surface, const Figure& figure, const AngleMeasurement& measurement)
{
    const std::int16_t previousWidth = static_cast<std::int16_t>(surface.penWidth);
    surface.penWidth = 1;
    const bool clockwise = IsClockwise(figure);
    for (int k = 0; k < figure.vertexCount; ++k) PaintSector(surface, figure, measurement, k, clockwise);
    surface.penWidth = previousWidth;
}
