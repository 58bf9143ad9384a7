// The window at every scale the program shows it at: started at the scale,
// and switched to it while it runs. The layout stays in its own pixels,
// text and the overlay objects are drawn at the screen's resolution, and
// the canvas keeps its logical pixels, each shown as a block of device
// pixels of its one colour.
#include "ui/platform/screen_scale.h"
#include "window_fixture.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <cmath>
#include <set>

namespace {

enum class Start { AtTheScale, SwitchedToIt };
struct ScaleCase { double scale; Start start; };

std::string NameOf(const testing::TestParamInfo<ScaleCase>& info)
{
    const auto per = std::lround(info.param.scale * 1000);
    return "scale" + std::to_string(per) + (info.param.start == Start::AtTheScale ? "_started" : "_switched");
}

void ScaleScreen(double scale)
{
    SetScreenScale(QGuiApplication::primaryScreen(), scale);
}

// The scales of the school screens: 100 % to 300 %, and those at which the
// layout fills a screen 1080 and 2160 pixels high.
const double kScales[] = {1, 1.25, 1.5, 1080.0 / 687, 1.75, 2, 2160.0 / 687, 3};


class HighDpi : public WindowTest, public testing::WithParamInterface<ScaleCase> {
protected:
    void SetUp() override
    {
        const ScaleCase c = GetParam();
        ScaleScreen(c.start == Start::AtTheScale ? c.scale : 1);
        WindowTest::SetUp();
        if (c.start == Start::SwitchedToIt) form->ShowAtScale(c.scale);
        ratio = form->devicePixelRatioF();
        ASSERT_NEAR(ratio, c.scale, 1.0 / QPaintDevice::devicePixelRatioFScale());
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        form.reset();
        ScaleScreen(1);
    }

    // What the window shows now, in device pixels: the backing store's image
    // after the repaints that the events caused. (The offscreen platform's
    // screen grab cuts a window to its logical size.)
    QImage shown()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const auto* image = dynamic_cast<const QImage*>(form->backingStore()->paintDevice());
        return image ? image->convertToFormat(QImage::Format_RGB32).copy() : QImage();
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

TEST_P(HighDpi, TheLayoutStaysInLogicalPixels)
{
    EXPECT_EQ(f().size(), QSize(1024, 687));
    EXPECT_EQ(f().gamenFrame->geometry(), QRect(8, 48, 838, 630));
    EXPECT_EQ(f().gamen->size(), QSize(834, 626));
    EXPECT_EQ(canvas().size(), QSize(834, 626));
    EXPECT_EQ(shown().size(), (QSizeF(1024, 687) * ratio).toSize());
}

// Away from every edge the window at this ratio shows, pixel for pixel, the
// colours that ratio 1 shows there.
TEST_P(HighDpi, EverythingLiesWhereRatioOnePutsIt)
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
TEST_P(HighDpi, TheCanvasIsScaledWithoutSmoothing)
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
    EXPECT_GT(compared, 834 * 626 * ratio * ratio / 2);
    EXPECT_GT(atColourEdges, 100);  // where the sectors meet the white
}

// Text and the overlay objects are drawn at the device pixels: along their
// edges many device pixels differ from the ratio-1 pixel they lie in. An
// image painted at ratio 1 and scaled up would differ nowhere.
TEST_P(HighDpi, TextAndOverlaysAreDrawnAtTheScreensResolution)
{
    if (ratio == 1) GTEST_SKIP() << "at 1 the device pixels are the layout's";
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
TEST_P(HighDpi, TheSidesHaveSharpEdgesAtTheScreensResolution)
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
    // The device rows whose centres lie within the 4 logical rows.
    const int band = int(std::floor((top + 0.5) / ratio));
    auto firstRowAt = [&](int logical) { return int(std::ceil(logical * ratio - 0.5)); };
    EXPECT_EQ(rows, firstRowAt(band + 4) - firstRowAt(band));
    EXPECT_EQ(now.pixel(column, top - 1), Palette16[kWhite]);
    EXPECT_EQ(now.pixel(column, top + rows), Palette16[kWhite]);
}

// The drawing area repaints only what changed, in logical rectangles that
// at 1.5 begin and end inside device pixels; what it shows must be what a
// whole repaint shows, without seams between the repainted parts.
TEST_P(HighDpi, PartialRepaintsShowExactlyWhatAWholeRepaintShows)
{
    shown();
    RepaintScenario([&](const char* when) { ExpectSamePixels(shown(), repaintedWhole(), when); });
}

std::vector<ScaleCase> AllCases()
{
    std::vector<ScaleCase> cases;
    for (double scale : kScales)
        for (Start start : {Start::AtTheScale, Start::SwitchedToIt}) cases.push_back({scale, start});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryScale, HighDpi, testing::ValuesIn(AllCases()), NameOf);

// A window switched to a scale shows, pixel for pixel, what a window started
// at it shows; switched back to 1 it shows what it showed before.
class ScaleSwitch : public WindowTest, public testing::WithParamInterface<double> {
protected:
    // Text above 64 device pixels (the readouts from 1.34 on, the title and
    // the letters at 3) is drawn from outlines, which in Qt 6.4 carry the
    // sub-pixel offset of the last glyph rasterized from the same font file
    // at a scale of 1 (FreeType's transform keeps it, and the outlines'
    // lockFace only resets it when the matrix differs): its edges can be
    // some levels of grey (up to 48) apart depending on the text drawn
    // before. Everything else is pixel for pixel the same.
    static void ExpectAlike(const QImage& now, const QImage& started, const std::string& when)
    {
        ASSERT_EQ(now.size(), started.size()) << when;
        int differ = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x) {
                const QRgb a = now.pixel(x, y), b = started.pixel(x, y);
                const int most = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                           std::abs(qBlue(a) - qBlue(b))});
                if (most > 48 && ++differ <= 3)
                    ADD_FAILURE() << when << ": " << x << ", " << y << " shows " << std::hex << a
                                  << " where the window started at the scale shows " << b;
            }
        EXPECT_EQ(differ, 0) << when;
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        form.reset();
        ScaleScreen(1);
    }
    // Readouts, a memo stroke and a dropped letter: text of every face,
    // canvas pixels and overlay objects.
    void SomeLesson()
    {
        click(f().Check2(0));
        click(f().Check2(1));
        drag({150, 500}, {233, 427});
        click(f().Command3);
        drag({301, 299}, {503, 351});
        click(f().Command3);
        DropLetter(f(), 7, QPoint(523, 157));
    }
    QImage shown()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const auto* image = dynamic_cast<const QImage*>(form->backingStore()->paintDevice());
        return image ? image->convertToFormat(QImage::Format_RGB32).copy() : QImage();
    }
    QImage startedAt(double scale)
    {
        form.reset();
        ScaleScreen(scale);
        WindowTest::SetUp();
        SomeLesson();
        return shown();
    }
};

TEST_P(ScaleSwitch, ASwitchedWindowShowsWhatOneStartedAtTheScaleShowsAndComesBack)
{
    const double scale = GetParam();
    {
        const QImage started = startedAt(scale);
        const QImage one = startedAt(1);
        form->ShowAtScale(scale);
        ExpectAlike(shown(), started, "switched to " + std::to_string(scale));
        ExpectSamePixels(shown(), repaintedWhole(), ("repainted whole at " + std::to_string(scale)).c_str());
        form->ShowAtScale(1);
        ExpectSamePixels(shown(), one, ("back at 1 from " + std::to_string(scale)).c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScale, ScaleSwitch, testing::ValuesIn(kScales),
                         [](const testing::TestParamInfo<double>& info) {
                             return "scale" + std::to_string(std::lround(info.param * 1000));
                         });

// The mouse at any device pixel points at the pixel of the area its
// top-left corner lies in, whatever the scale: a vertex dragged there lands
// on that pixel. The events are those a platform hands over, in device
// pixels, so that a device pixel past the middle of a logical one is sent
// as it is.
class PointerAtScale : public WindowTest, public testing::WithParamInterface<double> {
protected:
    void SetUp() override
    {
        ScaleScreen(GetParam());
        WindowTest::SetUp();
        scale = form->devicePixelRatioF();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        form.reset();
        ScaleScreen(1);
    }
    void send(QEvent::Type type, QPoint device, Qt::MouseButtons held, Qt::MouseButton button = Qt::NoButton)
    {
        const QPoint global = window->handle()->geometry().topLeft() + device;
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, QPointF(device), QPointF(global), held, button, type);
    }
    // The device pixel at the left and top edges of an area pixel.
    QPoint deviceAt(QPointF area) const
    {
        const QPointF inWindow = area + QPointF(form->gamen->mapTo(form.get(), QPoint()));
        return QPoint(int(std::ceil(inWindow.x() * scale - 1e-6)), int(std::ceil(inWindow.y() * scale - 1e-6)));
    }
    // The area pixel a device pixel's top-left corner lies in.
    QPoint areaPixelOf(QPoint device) const
    {
        const QPoint offset = form->gamen->mapTo(form.get(), QPoint());
        return QPoint(int(std::floor(device.x() / scale + 1e-9)), int(std::floor(device.y() / scale + 1e-9))) - offset;
    }

    double scale = 1;
};

TEST_P(PointerAtScale, AVertexDraggedLandsOnThePixelUnderThePointer)
{
    const QPoint start = deviceAt(QPointF(f().figure.vertex(1).x, f().figure.vertex(1).y));
    // Three logical pixels and more, each of their device pixels in turn.
    for (int step = 1; step <= int(std::ceil(3 * scale)) + 1; ++step) {
        const QPoint from = deviceAt(QPointF(f().figure.vertex(1).x, f().figure.vertex(1).y));
        const QPoint to = start + QPoint(step, 2 * step);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::LeftButton);
        const QPoint expected = areaPixelOf(to);
        EXPECT_EQ(f().figure.vertex(1).x, float(expected.x())) << "dropped at device pixel " << to.x() << ", " << to.y();
        EXPECT_EQ(f().figure.vertex(1).y, float(expected.y())) << "dropped at device pixel " << to.x() << ", " << to.y();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScale, PointerAtScale, testing::Values(1.0, 1.25, 1.46, 1.5, 1080.0 / 687, 1.75, 2160.0 / 687),
                         [](const testing::TestParamInfo<double>& info) {
                             return "scale" + std::to_string(std::lround(info.param * 1000));
                         });

}  // namespace
