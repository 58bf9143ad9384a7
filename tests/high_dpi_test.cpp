// The window on a screen of more device pixels than logical ones (run with
// QT_SCALE_FACTOR set, on the offscreen platform): the logical layout stays,
// text and the overlay objects are drawn at the screen's resolution, and the
// canvas keeps its logical pixels, each shown as a block of device pixels of
// its one colour.
#include "window_fixture.h"

#include <QBackingStore>

#include <cmath>
#include <set>

namespace {

class HighDpi : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ratio = form->devicePixelRatioF();
        ASSERT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()) << "run with QT_SCALE_FACTOR";
        ASSERT_GT(ratio, 1.0);
    }

    // What the window shows now, in device pixels: the backing store's image
    // after the repaints that the events caused. (The offscreen platform's
    // screen grab cuts a window to its logical size.)
    QImage shown()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const auto* image = dynamic_cast<const QImage*>(form->backingStore()->paintDevice());
        return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
    }

    // The window as ratio 1 paints it, in logical pixels.
    QImage atRatioOne()
    {
        QImage image(form->size(), QImage::Format_RGB32);
        image.setDevicePixelRatio(1);
        form->render(&image);
        return image;
    }

    // The logical pixel whose area holds the centre of a device pixel; both
    // neighbours when the centre lies on the line between them.
    std::pair<int, int> logicalOf(int device) const
    {
        const double centre = (device + 0.5) / ratio;
        const int inside = int(std::floor(centre));
        return {centre == inside ? inside - 1 : inside, inside};
    }

    // Logical pixels whose 3 x 3 neighbourhood at ratio 1 shows one colour.
    static bool Uniform(const QImage& image, int x, int y)
    {
        const QRgb c = image.pixel(x, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.pixel(x + dx, y + dy) != c) return false;
        return true;
    }

    double ratio = 1;
};

TEST_F(HighDpi, TheLayoutStaysInLogicalPixels)
{
    EXPECT_EQ(f().size(), QSize(1024, 687));
    EXPECT_EQ(f().gamenFrame->geometry(), QRect(8, 48, 838, 630));
    EXPECT_EQ(f().gamen->size(), QSize(834, 626));
    EXPECT_EQ(canvas().size(), QSize(834, 626));
    EXPECT_EQ(shown().size(), (QSizeF(1024, 687) * ratio).toSize());
}

// Away from every edge the window at this ratio shows, pixel for pixel, the
// colours that ratio 1 shows there.
TEST_F(HighDpi, EverythingLiesWhereRatioOnePutsIt)
{
    click(f().Check2(0));
    click(f().Check2(1));  // the readouts, in large text
    const QImage one = atRatioOne(), now = shown();
    int compared = 0, wrong = 0;
    for (int y = 0; y < now.height(); ++y) {
        const auto [ly0, ly1] = logicalOf(y);
        for (int x = 0; x < now.width(); ++x) {
            const auto [lx0, lx1] = logicalOf(x);
            if (lx0 != lx1 || ly0 != ly1 || lx0 < 1 || ly0 < 1 || lx0 >= 1023 || ly0 >= 686) continue;
            if (!Uniform(one, lx0, ly0)) continue;
            ++compared;
            if (now.pixel(x, y) != one.pixel(lx0, ly0) && ++wrong <= 5)
                ADD_FAILURE() << "device " << x << ", " << y << " shows " << std::hex << now.pixel(x, y)
                              << " where ratio 1 shows " << one.pixel(lx0, ly0) << " at " << std::dec << lx0
                              << ", " << ly0;
        }
    }
    EXPECT_GT(compared, 1024 * 687 / 2);
    EXPECT_EQ(wrong, 0);
}

// Every device pixel of the canvas shows the colour of the canvas pixel
// whose area holds its centre: no smoothing blends a sector's edge into the
// white, and at 1.5 no pixel strays to a farther neighbour.
TEST_F(HighDpi, TheCanvasIsScaledWithoutSmoothing)
{
    const QImage one = atRatioOne(), now = shown();
    const QPoint origin = f().gamen->mapTo(form.get(), QPoint(0, 0));
    const QRect area(origin * ratio, QSizeF(QSizeF(834, 626) * ratio).toSize());
    int compared = 0, atColourEdges = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto [ly0, ly1] = logicalOf(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            const auto [lx0, lx1] = logicalOf(x);
            // Only where no overlay object lies within a pixel at ratio 1.
            bool bare = true;
            std::set<QRgb> around;
            for (int cy = ly0 - 1; cy <= ly1 + 1 && bare; ++cy)
                for (int cx = lx0 - 1; cx <= lx1 + 1 && bare; ++cx) {
                    const QPoint c(cx - origin.x(), cy - origin.y());
                    bare = canvas().rect().contains(c) && one.pixel(cx, cy) == canvas().pixel(c);
                    if (bare) around.insert(canvas().pixel(c));
                }
            if (!bare) continue;
            ++compared;
            atColourEdges += around.size() > 1;
            const QRgb shownColour = now.pixel(x, y);
            bool fits = false;
            for (int cy : {ly0, ly1})
                for (int cx : {lx0, lx1}) fits |= shownColour == canvas().pixel(cx - origin.x(), cy - origin.y());
            ASSERT_TRUE(fits) << "device " << x << ", " << y << " shows " << std::hex << shownColour;
        }
    }
    EXPECT_GT(compared, 834 * 626);
    EXPECT_GT(atColourEdges, 100);  // where the sectors meet the white
}

// Text and the overlay objects are drawn at the device pixels: along their
// edges many device pixels differ from the ratio-1 pixel they lie in. An
// image painted at ratio 1 and scaled up would differ nowhere.
TEST_F(HighDpi, TextAndOverlaysAreDrawnAtTheScreensResolution)
{
    click(f().Command3);
    click(f().Option1(7));  // the eraser ring
    moveTo(300, 150);
    const QImage one = atRatioOne(), now = shown();
    auto differing = [&](QRect logical) {
        int n = 0;
        for (int y = int(logical.top() * ratio); y < int((logical.bottom() + 1) * ratio); ++y)
            for (int x = int(logical.left() * ratio); x < int((logical.right() + 1) * ratio); ++x) {
                const auto [lx0, lx1] = logicalOf(x);
                const auto [ly0, ly1] = logicalOf(y);
                n += lx0 == lx1 && ly0 == ly1 && now.pixel(x, y) != one.pixel(lx0, ly0);
            }
        return n;
    };
    const QPoint g = at(0, 0);
    const struct { const char* what; QRect logical; } cases[] = {
        {"the heading", f().Label1->geometry()},
        {"the letter Ａ", f().Label2(0)->footprint().boundingRect().translated(g)},
        {"side AB", QRect(at(250, 350), at(350, 450))},
        {"the eraser ring", f().Shape1->footprint().boundingRect().translated(g)},
        {"a button's caption", f().Command1->geometry()},
    };
    for (const auto& c : cases) EXPECT_GT(differing(c.logical), 20) << c.what;
}

// Side AB runs at 45 degrees: at device resolution its edge moves one
// device pixel a row, where scaled up it would jump by blocks. Side BC is
// horizontal, 4 logical pixels thick: as many device rows of black as that
// covers, with nothing between the black and the white.
TEST_F(HighDpi, TheSidesHaveSharpEdgesAtTheScreensResolution)
{
    const QImage now = shown();
    auto device = [&](int logical) { return int(std::lround(logical * ratio)); };
    auto firstBlack = [&](int deviceY, int fromX) {
        for (int x = fromX; x < now.width(); ++x)
            if (now.pixel(x, deviceY) == Palette16[kBlack]) return x;
        return -1;
    };
    int previous = -1;
    for (int y = device(at(0, 320).y()); y < device(at(0, 420).y()); ++y) {
        const int edge = firstBlack(y, device(at(150, 0).x()));
        if (previous >= 0) {
            ASSERT_EQ(edge, previous - 1) << "device row " << y;
        }
        previous = edge;
    }
    const int column = device(at(410, 0).x());  // between two grid lines
    int top = device(at(0, 490).y());
    while (now.pixel(column, top) != Palette16[kBlack]) ++top;
    int rows = 0;
    while (now.pixel(column, top + rows) == Palette16[kBlack]) ++rows;
    EXPECT_EQ(rows, device(4));
    EXPECT_EQ(now.pixel(column, top - 1), Palette16[kWhite]);
    EXPECT_EQ(now.pixel(column, top + rows), Palette16[kWhite]);
}

// The drawing area repaints only what changed, in logical rectangles that
// at 1.5 begin and end inside device pixels; what it shows must be what a
// whole repaint shows, without seams between the repainted parts.
TEST_F(HighDpi, PartialRepaintsShowExactlyWhatAWholeRepaintShows)
{
    shown();
    RepaintScenario([&](const char* when) { ExpectSamePixels(shown(), repaintedWhole(), when); });
}

}  // namespace
