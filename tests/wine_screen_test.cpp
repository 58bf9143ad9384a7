// The Windows program under Wine on a 1920 x 1080 screen, with a taskbar
// or without, at the DPI Windows takes from the registry (LogPixels),
// driven by the X server's real pointer and keyboard: the window opens
// wholly inside the work area, at the screen's own scale where that fits,
// else at the largest that fits; F11 fills the screen with the layout in
// the middle of its own background; F11 again brings back the window at its
// place, size and scale, showing what it showed. Where the window lies is
// read from the X server and from Windows (window_place.exe). No window
// manager runs: Wine fills the screen by itself, and shows the window
// exactly where Windows has it (openbox's frame, which is not Windows' own,
// moves a window Wine maps a few pixels off that place).
#include "program_window.h"
#include "real_keyboard.h"
#include "real_pointer.h"
#include "wait_for.h"

#include <QPaintDevice>
#include <QProcess>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cmath>
#include <optional>

namespace {

constexpr QSize kScreen{1920, 1080};
constexpr QRgb kBackground = 0xFFC0FFC0, kCyan = 0xFF00FFFF;
constexpr QPointF kArea{10, 50};  // the drawing area's inner top-left in the layout

// The screen's dots per inch, as Windows' display settings keep them, for
// the programs Wine starts afresh. Wine takes the DPI and the screen's work
// area once, when its server starts, and keeps them while it runs: the
// server is ended first, and once more after the setting.
bool SetLogPixels(int dpi)
{
    const QString server = QStringLiteral("wineserver");
    QProcess::execute(server, {QStringLiteral("-k")});
    QProcess::execute(server, {QStringLiteral("-w")});
    const bool set = QProcess::execute(QStringLiteral("wine"),
                                       {QStringLiteral("reg"), QStringLiteral("add"),
                                        QStringLiteral("HKCU\\Control Panel\\Desktop"), QStringLiteral("/v"),
                                        QStringLiteral("LogPixels"), QStringLiteral("/t"), QStringLiteral("REG_DWORD"),
                                        QStringLiteral("/d"), QString::number(dpi), QStringLiteral("/f")})
        == 0;
    QProcess::execute(server, {QStringLiteral("-w")});
    return set;
}

// Where Windows has the program's window, in physical pixels.
struct WindowsPlace {
    QRect window, client, monitor, work;  // the window with its frame, ...
    int dpi = 0;
    QString awareness;
    // What shows of the window on Windows 10 and 11: its title bar and
    // client area (the side and bottom borders are invisible there).
    QRect shown() const { return QRect(QPoint(client.left(), window.top()), client.bottomRight()); }
};

WindowsPlace PlaceOnWindows()
{
    QProcess reader;
    reader.start(QStringLiteral("wine"), {qEnvironmentVariable("ORVANE_WINDOWS_TEST_PROGRAMS") +
                                              QStringLiteral("/window_place.exe"),
                                          QString::fromUtf8(kTitle)});
    reader.waitForFinished(20000);
    WindowsPlace place;
    for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList words = line.trimmed().split(QLatin1Char(' '));
        if (words.size() == 2 && words[0] == QLatin1String("dpi")) place.dpi = words[1].toInt();
        if (words.size() == 2 && words[0] == QLatin1String("awareness")) place.awareness = words[1];
        if (words.size() != 5) continue;
        const QRect rect(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt());
        if (words[0] == QLatin1String("window")) place.window = rect;
        if (words[0] == QLatin1String("client")) place.client = rect;
        if (words[0] == QLatin1String("monitor")) place.monitor = rect;
        if (words[0] == QLatin1String("work")) place.work = rect;
    }
    return place;
}

// A taskbar along the bottom of the screen, as Wine learns of one: a
// window there, and the work area without it announced on the root window
// (_NET_WORKAREA), where a desktop's window manager announces it and Wine
// takes Windows' work area from.
class Taskbar {
public:
    explicit Taskbar(int height)
        : display_(XOpenDisplay(nullptr))
    {
        const int screen = DefaultScreen(display_);
        const int width = DisplayWidth(display_, screen), bottom = DisplayHeight(display_, screen);
        XSetWindowAttributes attributes;
        attributes.override_redirect = True;
        attributes.background_pixel = 0x303840;
        window_ = XCreateWindow(display_, RootWindow(display_, screen), 0, bottom - height, width, height, 0,
                                CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                &attributes);
        XMapWindow(display_, window_);
        const long area[4] = {0, 0, width, bottom - height};
        XChangeProperty(display_, RootWindow(display_, screen), WorkAreaAtom(), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(area), 4);
        XFlush(display_);
    }
    ~Taskbar()
    {
        XDeleteProperty(display_, DefaultRootWindow(display_), WorkAreaAtom());
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    Taskbar(const Taskbar&) = delete;
    Taskbar& operator=(const Taskbar&) = delete;

private:
    Atom WorkAreaAtom() { return XInternAtom(display_, "_NET_WORKAREA", False); }

    Display* display_;
    Window window_;
};

// The work area announced on the root window; the whole screen without.
QRect WorkArea()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    xprop.waitForFinished(5000);
    const QStringList numbers =
        QString::fromUtf8(xprop.readAllStandardOutput()).section(QLatin1Char('='), 1).split(QLatin1Char(','));
    if (numbers.size() < 4) return QRect(QPoint(), kScreen);
    return QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt());
}

struct ScreenCase {
    const char* name;
    int dpi;
    int taskbar;  // its height in pixels; 0 for none
};

// The pixels in which two pictures of the window differ; the first few
// are told.
int Differing(const QImage& shown, const QImage& expected)
{
    if (shown.size() != expected.size()) return shown.width() * shown.height();
    int differ = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y) && ++differ <= 3)
                ADD_FAILURE() << x << ", " << y << " shows " << std::hex << shown.pixel(x, y) << " instead of "
                              << expected.pixel(x, y);
    return differ;
}

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class WineScreen : public ProgramWindow, public testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->size(), kScreen);
        if (GetParam().taskbar) taskbar_.emplace(GetParam().taskbar);
        work_ = QRect(QPoint(), kScreen - QSize(0, GetParam().taskbar));
        ASSERT_TRUE(waitFor([&] { return WorkArea() == work_; }, 10));
        ASSERT_TRUE(SetLogPixels(GetParam().dpi));
        start(QProcessEnvironment::systemEnvironment());
    }
    void TearDown() override
    {
        ProgramWindow::TearDown();
        taskbar_.reset();
        EXPECT_TRUE(waitFor([&] { return WorkArea() == QRect(QPoint(), kScreen); }, 10));
        EXPECT_TRUE(SetLogPixels(96));
    }

    // The client area once the window stands at `expected`, or after five
    // seconds.
    QRect settledClient(const QRect& expected)
    {
        QRect now;
        for (int waited = 0; waited < 5000 && now != expected; waited += 50) {
            now = FindProgramWindow(&program).client;
            if (now != expected) QTest::qWait(50);
        }
        return now;
    }
    // A device pixel that points at the layout's pixel `at` at the scale,
    // on a window whose layout starts at `origin`: of those whose left and
    // top edges lie inside that pixel, the middle one, so that a scale a
    // rounding step off points at the same pixel.
    static QPoint Device(QPoint origin, QPointF at, double scale)
    {
        auto inside = [scale](double a) {
            const int first = int(std::ceil(a * scale + 0.01)), last = int(std::ceil((a + 1) * scale - 0.01)) - 1;
            return (first + last) / 2;
        };
        return origin + QPoint(inside(at.x()), inside(at.y()));
    }
    // A press, moves in ten steps and the release, by the real pointer.
    void drag(QPoint from, QPoint to)
    {
        pointer.moveTo(from);
        QTest::qWait(100);
        pointer.press();
        for (int i = 1; i <= 10; ++i) {
            QTest::qWait(30);
            pointer.moveTo(from + (to - from) * i / 10);
        }
        QTest::qWait(100);
        pointer.release();
        QTest::qWait(300);
    }
    // Pixels of B's sector on the screen around a device pixel.
    static int CyanAround(const QImage& shot, QPoint at, int reach)
    {
        int cyan = 0;
        for (int y = -reach; y <= reach; ++y)
            for (int x = -reach; x <= reach; ++x) {
                const QPoint p = at + QPoint(x, y);
                cyan += shot.rect().contains(p) && shot.pixel(p) == kCyan;
            }
        return cyan;
    }

    std::optional<Taskbar> taskbar_;
    QRect work_;
    RealPointer pointer;
    RealKeyboard keyboard;
};

TEST_P(WineScreen, OpensInsideTheWorkAreaFillsTheScreenWithF11AndComesBack)
{
    // Opened: per-monitor aware at the registry's DPI, wholly inside the
    // work area, title bar included.
    // The window is fitted again once it is shown, with its frame.
    QTest::qWait(1000);
    const WindowsPlace opened = PlaceOnWindows();
    client = settledClient(opened.client);
    EXPECT_EQ(opened.awareness, QStringLiteral("per-monitor"));
    EXPECT_EQ(opened.dpi, GetParam().dpi);
    EXPECT_EQ(opened.monitor, QRect(QPoint(), kScreen));
    ASSERT_EQ(opened.work, work_);
    EXPECT_EQ(opened.client, client) << "Windows and the X server place the window apart";
    EXPECT_TRUE(work_.contains(opened.shown()))
        << "window " << opened.shown().x() << ", " << opened.shown().y() << " " << opened.shown().width() << " x "
        << opened.shown().height();
    // At the screen's own scale where it fits, else at the largest that
    // fits, in hundredths.
    const double own = GetParam().dpi / 96.0;
    const int titleBar = opened.client.top() - opened.window.top();
    const double fits = std::floor(std::min(work_.width() / 1024.0, double(work_.height() - titleBar) / 687) * 100) / 100;
    // The window takes scales in the steps in which painters take them.
    auto inSteps = [](double scale) {
        return std::round(scale * QPaintDevice::devicePixelRatioFScale()) / QPaintDevice::devicePixelRatioFScale();
    };
    const double scale = inSteps(std::min(own, fits));
    EXPECT_EQ(client.size(), QSize(int(std::lround(1024 * scale)), int(std::lround(687 * scale))))
        << "the screen's own scale " << own << ", the largest that fits " << fits;
    const QRect windowed = client;
    auto inWindow = [&](QPointF p) { return Device(QPoint(), p, scale); };

    // The drawing area has the focus and the keyboard is in use, as they
    // will be at the end; the window has been filled once.
    drag(onScreen(inWindow(kArea + QPointF(700, 600))), onScreen(inWindow(kArea + QPointF(700, 600))));
    keyboard.focus(id);
    keyboard.tap(XK_F11);
    ASSERT_EQ(settledClient(QRect(QPoint(), kScreen)), QRect(QPoint(), kScreen));
    keyboard.tap(XK_F11);
    ASSERT_EQ(settledClient(windowed), windowed);
    QTest::qWait(500);
    const QImage before = grab();
    if (qEnvironmentVariableIsSet("ORVANE_SHOTS"))
        before.save(qEnvironmentVariable("ORVANE_SHOTS") + QStringLiteral("/windowed-%1.png").arg(GetParam().name));

    // F11: the window fills the screen, the layout's 687 rows its 1080, its
    // 1024 columns in the middle of the window's own background.
    keyboard.tap(XK_F11);
    client = settledClient(QRect(QPoint(), kScreen));
    ASSERT_EQ(client, QRect(QPoint(), kScreen));
    EXPECT_EQ(PlaceOnWindows().client, QRect(QPoint(), kScreen));
    QTest::qWait(500);
    const double fill = inSteps(1080.0 / 687);
    const int originX = (int(std::lround(kScreen.width() / fill)) - 1024) / 2;
    auto filledAt = [&](QPointF p) { return Device(QPoint(), QPointF(originX, 0) + p, fill); };
    const QImage filled = grab();
    if (qEnvironmentVariableIsSet("ORVANE_SHOTS"))
        filled.save(qEnvironmentVariable("ORVANE_SHOTS") + QStringLiteral("/filled-%1.png").arg(GetParam().name));
    const int margin = int((kScreen.width() - 1024 * fill) / 2);
    int notBackground = 0;
    for (int y = 0; y < kScreen.height(); y += 3)
        for (int x = 0; x < margin - 1; ++x)
            notBackground += (filled.pixel(x, y) != kBackground) + (filled.pixel(kScreen.width() - 1 - x, y) != kBackground);
    EXPECT_EQ(notBackground, 0) << "the margins of " << margin << " px are not the window's background";
    // The layout there, whole: B's sector at B, the drawing area white at
    // both its ends, the margin beside it.
    const QPointF b = kArea + QPointF(150, 500);
    EXPECT_GT(CyanAround(filled, filledAt(b + QPointF(14, -6)), 8), 50) << "no sector at B";
    EXPECT_EQ(filled.pixel(filledAt(kArea + QPointF(3, 3))), 0xFFFFFFFF);
    EXPECT_EQ(filled.pixel(filledAt(kArea + QPointF(830, 622))), 0xFFFFFFFF);

    // B dragged by (40, -30) by the real pointer, while the screen is filled.
    drag(filledAt(b), filledAt(b + QPointF(40, -30)));
    const QImage moved = grab();
    EXPECT_GT(CyanAround(moved, filledAt(b + QPointF(54, -36)), 8), 50) << "B's sector did not follow B";
    EXPECT_EQ(CyanAround(moved, filledAt(b + QPointF(14, -6)), 8), 0) << "B's sector stayed behind";

    // F11 again: the window as it was, place, size and scale, B where the
    // drag left it.
    keyboard.tap(XK_F11);
    client = settledClient(windowed);
    ASSERT_EQ(client, windowed);
    const WindowsPlace back = PlaceOnWindows();
    EXPECT_EQ(back.window, opened.window);
    EXPECT_EQ(back.client, opened.client);
    QTest::qWait(500);
    EXPECT_GT(CyanAround(grab(), inWindow(b + QPointF(54, -36)), 8 * scale), 50) << "B is not where the drag left it";
    // B dragged back, where only what the drag changed is repainted: the
    // window shows what it shows when it is shown afresh (filled and back
    // once more), and that is what it showed before, pixel for pixel.
    drag(onScreen(inWindow(b + QPointF(40, -30))), onScreen(inWindow(b)));
    const QImage repaintedInPart = grab();
    keyboard.tap(XK_F11);
    ASSERT_EQ(settledClient(QRect(QPoint(), kScreen)), QRect(QPoint(), kScreen));
    keyboard.tap(XK_F11);
    ASSERT_EQ(settledClient(windowed), windowed);
    QTest::qWait(500);
    const QImage repaintedWhole = grab();
    if (qEnvironmentVariableIsSet("ORVANE_SHOTS")) {
        repaintedInPart.save(qEnvironmentVariable("ORVANE_SHOTS") + QStringLiteral("/back-%1.png").arg(GetParam().name));
        before.save(qEnvironmentVariable("ORVANE_SHOTS") + QStringLiteral("/before-%1.png").arg(GetParam().name));
    }
    EXPECT_EQ(Differing(repaintedInPart, repaintedWhole), 0) << "a repaint in part shows what a whole one does not";
    EXPECT_EQ(Differing(repaintedWhole, before), 0) << "the lesson changed across full screen";
}

// 96 dpi is 100 %, 144 dpi 150 %: with a taskbar of 40 px the window at 1.5
// and its title bar do not fit in the 1040 rows left.
INSTANTIATE_TEST_SUITE_P(Screens, WineScreen, testing::Values(
    ScreenCase{"at96dpiWithATaskbar", 96, 40},
    ScreenCase{"at144dpi", 144, 0},
    ScreenCase{"at144dpiWithATaskbar", 144, 40}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
