#include "geometry/angle_measurement.h"

#include "geometry/direction.h"
#include "geometry/readout_text.h"

#include <algorithm>
#include <cmath>

namespace {

// Directions toward the previous and the next vertex of vertex k, as the
// two tables hold them (their roles are swapped at vertex 0).
struct SideDirections {
    double previous;
    double next;
};

SideDirections StoreDirections(const Figure& f, int k, AngleMeasurement& m)
{
    const int n = f.vertexCount;
    if (k == 0) {
        if (auto dir = DirectionToward(f.vertex(0), f.vertex(1))) m.edgeDirA[0] = *dir;
        if (auto dir = DirectionToward(f.vertex(n), f.vertex(n - 1))) m.edgeDirB[0] = static_cast<float>(*dir);
        return {m.edgeDirB[0], m.edgeDirA[0]};
    }
    if (auto dir = DirectionToward(f.vertex(k), f.vertex(k - 1))) m.edgeDirA[k] = *dir;
    if (auto dir = DirectionToward(f.vertex(k), f.vertex(k + 1))) m.edgeDirB[k] = static_cast<float>(*dir);
    return {m.edgeDirA[k], m.edgeDirB[k]};
}

// The difference is formed from the table values as they are stored, one
// in double and one in single precision. Only to tell that the two sides
// point the same way are both taken at single precision: one direction held
// in both tables differs from itself in the last digits.
double Sweep(SideDirections dirs, bool clockwise)
{
    if (static_cast<float>(dirs.previous) == static_cast<float>(dirs.next)) return 0;
    const double sweep = dirs.previous - dirs.next;
    return clockwise ? -sweep : sweep;
}

}  // namespace

int WholeDegrees(double sweep)
{
    // Within half a degree of a full turn reads 0, as no turn at all does.
    const int value = static_cast<int>(std::floor(sweep >= 0 ? sweep + 0.5 : sweep + 360.5)) % 360;
    // An interior angle is never reflex; only a figure of no area, whose
    // directions may be left over from earlier positions, gets here.
    return value > 180 ? 360 - value : value;
}

int AngleMeasurement::readout(int k) const
{
    return NumericValue(caption[k]);
}

bool IsClockwise(const Figure& f)
{
    double twiceArea = 0;  // screen coordinates, y down
    for (int i = 0; i < f.vertexCount; ++i)
        twiceArea += static_cast<double>(f.vertexX[i]) * f.vertexY[i + 1]
                   - static_cast<double>(f.vertexX[i + 1]) * f.vertexY[i];
    return twiceArea > 0;
}

void MeasureAngles(const Figure& f, AngleMeasurement& m)
{
    const int n = f.vertexCount;
    const bool clockwise = IsClockwise(f);
    const int total = static_cast<std::int16_t>((n - 2) * 180);
    int sum = 0;
    for (int k = 0; k < n; ++k) {
        const int value = WholeDegrees(Sweep(StoreDirections(f, k, m), clockwise));
        if (k < n - 1) {
            // Never more than the total leaves, so that the last vertex,
            // which reads the rest, never reads below 0.
            const int kept = std::clamp(value, 0, std::max(0, total - sum));
            m.caption[k] = BlankSignedText(kept);
            sum += m.readout(k);
        }
    }
    m.caption[AngleMeasurement::kTotalIndex] = PlainText(total);
    if (n > 0) m.caption[n - 1] = PlainText(m.readout(AngleMeasurement::kTotalIndex) - sum);
}
