// The program under a window manager (openbox) on a screen of 1920 x 1080
// at a ratio of 1.5 (Xft.dpi 144), as tests/window_manager_session.sh sets
// it up, driven by the X server's real pointer and keyboard: the window
// opens wholly inside the free area, F11 fills the screen, a vertex and a
// letter dragged there land where the pointer takes them, and F11 again
// brings the window back to its place and size; a print, in full screen
// and in the window, through the print service to the test print queue, is
// the window's picture either way. On a laptop's screen with a projector
// beside it as a second monitor, the window dragged by its title bar from
// one to the other fits each. This process itself does not scale, so that
// it reads the screen in device pixels.
#include "print_queue.h"
#include "printed_page.h"
#include "program_window.h"
#include "real_keyboard.h"
#include "real_pointer.h"

#include <QElapsedTimer>
#include <QFile>

#include <QPaintDevice>
#include <QPainter>
#include <QProcess>

#include <X11/keysym.h>

#include <cmath>

namespace {

// A property of a window as xprop gives it, as whole numbers.
QList<int> PropertyOf(const QString& window, const char* property)
{
    QProcess xprop;
    QStringList arguments = window.isEmpty() ? QStringList{QStringLiteral("-root")}
                                             : QStringList{QStringLiteral("-id"), window};
    xprop.start(QStringLiteral("xprop"), arguments << QString::fromLatin1(property));
    xprop.waitForFinished(5000);
    QList<int> numbers;
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput());
    for (const QString& part : out.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        numbers << part.trimmed().toInt();
    return numbers;
}

// The X window of a top-level window by its title, 0 when none is shown
// within five seconds.
unsigned long WindowTitled(const QString& title)
{
    for (int waited = 0; waited < 5000; waited += 50) {
        QProcess info;
        info.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), title});
        info.waitForFinished(5000);
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        if (out.contains(QStringLiteral("IsViewable")))
            return QRegularExpression(QStringLiteral("Window id: (0x[0-9a-f]+)")).match(out).captured(1).toULong(nullptr, 16);
        QTest::qWait(50);
    }
    return 0;
}

// The scale of the window filling the 1920 x 1080 screen: the layout's 687
// rows fill its 1080, in the steps the toolkit keeps a ratio in; and the
// layout's top-left corner in the window, its 1024 columns in the middle.
double FullScreenScale()
{
    return std::round(1080.0 / 687 * QPaintDevice::devicePixelRatioFScale()) / QPaintDevice::devicePixelRatioFScale();
}

QPoint FullScreenOrigin(double fill)
{
    return QPoint((int(std::lround(1920 / fill)) - 1024) / 2, 0);
}

// The rightmost of the window's pixels in `strip` that `shows` as dark, -1
// for none.
template <typename Shows>
int RightmostDark(const QRect& strip, Shows shows)
{
    int rightmost = -1;
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x)
            if (qGray(shows(QPoint(x, y))) < 96) rightmost = std::max(rightmost, x);
    return rightmost;
}

class WindowManager : public ProgramWindow {
protected:
    void SetUp() override { start(ProgramEnvironment()); }
    static QProcessEnvironment ProgramEnvironment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
        return environment;
    }
    QString windowId() const { return QStringLiteral("0x%1").arg(id, 0, 16); }

    // The device pixel that shows the window's pixel `at` at the scale, on
    // a window whose client area starts at `client`: the first one whose
    // left and top edges lie inside that pixel.
    static QPoint Device(QPoint client, QPointF at, double scale)
    {
        return client + QPoint(int(std::ceil(at.x() * scale)), int(std::ceil(at.y() * scale)));
    }
    // A press, moves in ten steps and the release, by the real pointer.
    void drag(QPoint from, QPoint to)
    {
        pointer.moveTo(from);
        QTest::qWait(50);
        pointer.press();
        for (int i = 1; i <= 10; ++i) {
            pointer.moveTo(from + (to - from) * i / 10);
            QTest::qWait(20);
        }
        QTest::qWait(50);
        pointer.release();
        QTest::qWait(200);
    }
    // The client area once the window manager has made it `expected`, or
    // after five seconds.
    QRect settledClient(const QRect& expected)
    {
        QRect now;
        for (int waited = 0; waited < 5000; waited += 50) {
            now = FindProgramWindow(&program).client;
            if (now == expected) break;
            QTest::qWait(50);
        }
        return now;
    }

    // The client area once the window lies with its frame inside the area and
    // has settled (two looks 300 ms apart agree), or after five seconds. At
    // the start the program fits the window again once the window manager
    // has framed it.
    QRect settledOn(const QRect& area)
    {
        auto outer = [this](QRect c) {
            const QList<int> frame = PropertyOf(windowId(), "_NET_FRAME_EXTENTS");
            return frame.size() == 4 ? c.adjusted(-frame[0], -frame[2], frame[1], frame[3]) : c;
        };
        QRect was, now = FindProgramWindow(&program).client;
        for (int waited = 0; waited < 5000 && (now != was || !area.contains(outer(now))); waited += 300) {
            QTest::qWait(300);
            was = now;
            now = FindProgramWindow(&program).client;
        }
        return now;
    }

    RealPointer pointer;
    RealKeyboard keyboard;
};

// The program printing to the test print queue as its default printer.
class PrintUnderTheWindowManager : public WindowManager {
protected:
    void SetUp() override
    {
        QString whyNone;
        queue = TestPrintQueue::FromEnvironment(whyNone);
        if (!queue.isSet()) GTEST_SKIP() << whyNone.toStdString();
        QProcessEnvironment environment = ProgramEnvironment();
        environment.remove(QStringLiteral("LPDEST"));  // it would win over PRINTER
        environment.insert(QStringLiteral("PRINTER"), queue.name);
        start(environment);
    }
    void TearDown() override
    {
        for (const QString& pdf : pdfs) QFile::remove(pdf);
        WindowManager::TearDown();
    }
    // 印刷 clicked where it is shown, the name typed into the dialog by the
    // keyboard, and the page the queue made of the job, as pdftoppm
    // renders it; a null image when there is none.
    QImage print(QPoint button, const char* name)
    {
        const int before = queue.newestJob();
        pointer.moveTo(button);
        QTest::qWait(50);
        pointer.press();
        pointer.release();
        const unsigned long dialog = WindowTitled(QStringLiteral("印刷"));
        if (!dialog) return {};
        QTest::qWait(200);
        keyboard.focus(dialog);
        for (const char* c = name; *c; ++c) keyboard.tap(static_cast<unsigned char>(*c));
        keyboard.tap(XK_Return);
        std::vector<int> jobs;
        for (int waited = 0; waited < 30000 && jobs.empty(); waited += 100) {
            QTest::qWait(100);
            jobs = queue.jobsAfter(before);
        }
        if (jobs.size() != 1 || !queue.waitUntilCompleted(jobs[0], 30)) return {};
        const QString pdf = queue.pdfOf(jobs[0]);
        if (pdf.isEmpty()) return {};
        pdfs << pdf;
        const std::vector<QImage> pages = RenderPdf(pdf, 100);
        return pages.size() == 1 ? pages[0] : QImage();
    }

    TestPrintQueue queue;
    QStringList pdfs;
};

TEST_F(WindowManager, OpensInsideFillsTheScreenWithF11AndComesBack)
{
    const QList<int> area = PropertyOf(QString(), "_NET_WORKAREA");
    const QList<int> frame = PropertyOf(windowId(), "_NET_FRAME_EXTENTS");  // left, right, top, bottom
    ASSERT_GE(area.size(), 4);
    ASSERT_EQ(frame.size(), 4);
    const QRect free(area[0], area[1], area[2], area[3]);
    client = settledOn(free);
    const QRect windowed = client;
    EXPECT_TRUE(free.contains(windowed.adjusted(-frame[0], -frame[2], frame[1], frame[3])))
        << "window " << windowed.x() << ", " << windowed.y() << " " << windowed.width() << " x " << windowed.height();
    EXPECT_LE(std::abs(windowed.width() - 1536), 1);
    EXPECT_LE(std::abs(windowed.height() - 1030.5), 0.5);
    auto inWindow = [&](QPointF p) { return Device(windowed.topLeft(), QPointF(10, 50) + p, 1.5); };

    // The drawing area has the focus and the keyboard is in use, as they
    // will be at the end.
    // The readouts shown ("angle", "ANGLE").
    auto onWindow = [&](QPointF p) { return Device(windowed.topLeft(), p, 1.5); };
    drag(onWindow({879, 116}), onWindow({879, 116}));
    drag(onWindow({959, 116}), onWindow({959, 116}));
    drag(inWindow({700, 600}), inWindow({700, 600}));
    keyboard.focus(id);
    keyboard.tap(XK_F11);
    ASSERT_EQ(settledClient(QRect(0, 0, 1920, 1080)), QRect(0, 0, 1920, 1080));
    keyboard.tap(XK_F11);
    ASSERT_EQ(settledClient(windowed), windowed);
    QTest::qWait(300);
    const QImage before = grab();

    // Full screen, at the largest scale that fits: the layout's 687 rows
    // fill the screen's 1080, its 1024 columns stand in the middle.
    keyboard.tap(XK_F11);
    client = settledClient(QRect(0, 0, 1920, 1080));
    ASSERT_EQ(client, QRect(0, 0, 1920, 1080));
    QTest::qWait(300);
    const double fill = FullScreenScale();
    const QPoint origin = FullScreenOrigin(fill);
    const QPointF area0 = QPointF(origin) + QPointF(10, 50);  // the drawing area's inner top-left
    auto filled = [&](QPointF p) { return Device(QPoint(), area0 + p, fill); };
    // The margin shows the window's own background.
    EXPECT_EQ(grab().pixel(origin.x() * fill / 2, 540), 0xFFC0FFC0);
    // B dragged by (40, -30) and the letter Ｐ moved, by the real pointer.
    drag(filled({150, 500}), filled({190, 470}));
    drag(filled({30, 84}), filled({530, 120}));
    const QImage whileFilled = grab();
    if (qEnvironmentVariableIsSet("ORVANE_SHOTS"))
        whileFilled.save(qEnvironmentVariable("ORVANE_SHOTS") + QStringLiteral("/filled.png"));
    // The letter back in full screen: the toolkit hands a drop over in the
    // window's logical coordinates, which at a fractional place on the
    // screen can be a pixel off those of the pointer's other events.
    drag(filled({530, 120}), filled({30, 85}));  // its top-left lands 10, 15 up and left

    keyboard.tap(XK_F11);
    client = settledClient(windowed);
    ASSERT_EQ(client, windowed);
    QTest::qWait(300);
    EXPECT_NE(grab(), before);
    // Back where they were, windowed: the window shows what it showed.
    drag(inWindow({190, 470}), inWindow({150, 500}));
    const QImage after = grab();
    int differ = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y) && ++differ <= 3)
                ADD_FAILURE() << x << ", " << y << " shows " << std::hex << after.pixel(x, y) << " where it showed "
                              << before.pixel(x, y);
    EXPECT_EQ(differ, 0);
    if (differ && qEnvironmentVariableIsSet("ORVANE_SHOTS")) {
        const QRect letter(20, 160, 60, 70);
        QImage pair(120, 70, QImage::Format_RGB32);
        QPainter painter(&pair);
        painter.drawImage(0, 0, before.copy(letter));
        painter.drawImage(60, 0, after.copy(letter));
        painter.end();
        pair.scaled(pair.size() * 6).save(qEnvironmentVariable("ORVANE_SHOTS") + QStringLiteral("/letter.png"));
    }
    EXPECT_NE(whileFilled.size(), after.size());
}

// F11 pressed the moment the window is mapped, while the program fits it
// again to the window manager's new frame, and F11 again: the window comes
// back and stays there (no fit left over moves it later), wholly inside the
// free area with its frame; a later round trip comes back to the same place.
// (openbox frames a window before it maps it, so the program has the frame's
// news before any key pressed after the map.)
class WindowManagerAtOnce : public WindowManager {
protected:
    void SetUp() override
    {
        program.setProgram(qEnvironmentVariable("ORVANE_PROGRAM"));
        program.setProcessEnvironment(ProgramEnvironment());
        program.start();
        ASSERT_TRUE(program.waitForStarted(5000));
    }
    // The program's X window the moment it is mapped (asked for again and
    // again, with no pause), 0 when none is within ten seconds.
    unsigned long MappedAtOnce()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000 && program.state() != QProcess::NotRunning) {
            QProcess info;
            info.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), QString::fromUtf8(kTitle)});
            info.waitForFinished(5000);
            const QString out = QString::fromUtf8(info.readAllStandardOutput());
            if (out.contains(QStringLiteral("IsViewable")))
                return QRegularExpression(QStringLiteral("Window id: (0x[0-9a-f]+)")).match(out).captured(1).toULong(nullptr, 16);
        }
        return 0;
    }
};

TEST_F(WindowManagerAtOnce, F11AsTheWindowMapsComesBackWhereItWasAndStays)
{
    const unsigned long mapped = MappedAtOnce();
    ASSERT_NE(mapped, 0u) << "no window titled " << kTitle;
    id = mapped;
    keyboard.focus(id);
    keyboard.tap(XK_F11);
    client = settledClient(QRect(0, 0, 1920, 1080));
    ASSERT_EQ(client, QRect(0, 0, 1920, 1080));
    keyboard.tap(XK_F11);
    const QList<int> area = PropertyOf(QString(), "_NET_WORKAREA");
    ASSERT_GE(area.size(), 4);
    const QRect free(area[0], area[1], area[2], area[3]);
    client = settledOn(free);
    const QRect back = client;
    QTest::qWait(1000);
    EXPECT_EQ(FindProgramWindow(&program).client, back) << "the window moved after it came back";
    const QList<int> frame = PropertyOf(windowId(), "_NET_FRAME_EXTENTS");
    ASSERT_EQ(frame.size(), 4);
    EXPECT_TRUE(free.contains(back.adjusted(-frame[0], -frame[2], frame[1], frame[3])))
        << "window " << back.x() << ", " << back.y() << " " << back.width() << " x " << back.height();
    keyboard.tap(XK_F11);
    ASSERT_EQ(settledClient(QRect(0, 0, 1920, 1080)), QRect(0, 0, 1920, 1080));
    keyboard.tap(XK_F11);
    EXPECT_EQ(settledClient(back), back);
}

// A print in full screen is the page a print in the window makes: the
// window's 1024 x 687 picture with the pupil's name, not the screen with its
// margin.
TEST_F(PrintUnderTheWindowManager, InFullScreenIsThePictureOfTheWindow)
{
    client = settledOn(QRect(0, 0, 1920, 1080));
    const QRect windowed = client;
    const QPoint button(952 + 57 / 2, 592 + 33 / 2);  // 印刷
    // B dragged, so that the picture is the pupil's own.
    auto onWindow = [&](QPointF p) { return Device(windowed.topLeft(), p, 1.5); };
    drag(onWindow(QPointF(10, 50) + QPointF(150, 500)), onWindow(QPointF(10, 50) + QPointF(233, 427)));
    const QImage inWindow = print(onWindow(button), "sato");
    ASSERT_FALSE(inWindow.isNull()) << "no page from the print in the window";
    QTest::qWait(300);
    // The window as it shows the picture, with the name.
    const QImage shown = grab();

    keyboard.focus(id);
    keyboard.tap(XK_F11);
    client = settledClient(QRect(0, 0, 1920, 1080));
    ASSERT_EQ(client, QRect(0, 0, 1920, 1080));
    QTest::qWait(300);
    const double fill = FullScreenScale();
    const QPoint origin = FullScreenOrigin(fill);
    const QImage inFullScreen = print(Device(QPoint(), QPointF(origin + button), fill), "sato");
    ASSERT_FALSE(inFullScreen.isNull()) << "no page from the print in full screen";
    if (qEnvironmentVariableIsSet("ORVANE_SHOTS")) {
        inWindow.save(qEnvironmentVariable("ORVANE_SHOTS") + QStringLiteral("/printed-in-window.png"));
        inFullScreen.save(qEnvironmentVariable("ORVANE_SHOTS") + QStringLiteral("/printed-in-full-screen.png"));
    }

    // The window's picture, the right way up, as the window showed it.
    const PrintedPage printed(inFullScreen, shown.size());
    EXPECT_NEAR(printed.uprightAspect(), 1024.0 / 687.0, 0.01);
    EXPECT_GE(ShareShownAlike(printed, shown), 0.9);
    // The name on it, "名前：sato", as far to the right as the window shows
    // it (without "sato" it would end some 20 pixels sooner).
    const QRect nameStrip(QPoint(18, 58) * 1.5, QPoint(200, 70) * 1.5);
    const int nameEnds = RightmostDark(nameStrip, [&](QPoint p) { return shown.pixel(p); });
    const int printedEnds = RightmostDark(nameStrip, [&](QPoint p) { return inFullScreen.pixel(printed.at(p)); });
    ASSERT_GT(nameEnds, nameStrip.left()) << "the window shows no name";
    EXPECT_NEAR(printedEnds, nameEnds, 4);
    // The same page as from the window, pixel for pixel.
    ASSERT_EQ(inFullScreen.size(), inWindow.size());
    int differ = 0;
    for (int y = 0; y < inWindow.height(); ++y)
        for (int x = 0; x < inWindow.width(); ++x)
            if (inFullScreen.pixel(x, y) != inWindow.pixel(x, y) && ++differ <= 3)
                ADD_FAILURE() << x << ", " << y << " shows " << std::hex << inFullScreen.pixel(x, y)
                              << " where the print in the window shows " << inWindow.pixel(x, y);
    EXPECT_EQ(differ, 0);
}

// The laptop's screen and the projector beside it, as
// window_manager_two_monitors_tests in CMakeLists.txt sets them up, at the
// same ratio of 1.5.
const QRect kLaptop(0, 0, 1366, 768), kProjector(1366, 0, 1920, 1080);

class TwoMonitors : public WindowManager {
protected:
    // The window dragged by its title bar by the real pointer, by `by`, onto
    // the monitor; its client area once it has settled there.
    QRect dragTitleBar(QPoint by, const QRect& monitor)
    {
        const QList<int> frame = PropertyOf(windowId(), "_NET_FRAME_EXTENTS");
        const QPoint title = client.topLeft() + QPoint(200, frame.size() == 4 ? -frame[2] / 2 : -10);
        drag(title, title + by);
        return settledOn(monitor);
    }
    // The window and its frame wholly on the monitor, and the scale it
    // shows the layout at.
    double expectFitted(const QRect& monitor, const char* name)
    {
        const QList<int> frame = PropertyOf(windowId(), "_NET_FRAME_EXTENTS");  // left, right, top, bottom
        EXPECT_EQ(frame.size(), 4);
        if (frame.size() != 4) return 0;
        const QRect outer = client.adjusted(-frame[0], -frame[2], frame[1], frame[3]);
        EXPECT_TRUE(monitor.contains(outer)) << name << ": the window with its frame at " << outer.x() << ", "
                                             << outer.y() << " " << outer.width() << " x " << outer.height();
        const double scale = client.width() / 1024.0;
        EXPECT_LE(std::abs(client.height() - 687 * scale), 1) << name;
        // The largest scale that fits, in hundredths, up to the screen's own.
        const double larger = scale + 0.01;
        EXPECT_TRUE(scale >= 1.5 - 0.005 || 687 * larger + frame[2] + frame[3] > monitor.height() ||
                    1024 * larger + frame[0] + frame[1] > monitor.width())
            << name << ": " << scale << " is not the largest scale that fits";
        return scale;
    }
};

TEST_F(TwoMonitors, TheWindowDraggedOntoTheProjectorFitsThereAndTheLaptopBack)
{
    client = settledOn(kLaptop);
    const double onLaptop = expectFitted(kLaptop, "opened on the laptop");
    EXPECT_LT(onLaptop, 1.5);  // 768 rows hold less than 687 x 1.5
    const QSize laptopSize = client.size();

    client = dragTitleBar(QPoint(1500, 100), kProjector);
    EXPECT_NEAR(expectFitted(kProjector, "dragged onto the projector"), 1.5, 0.001);  // its own ratio fits
    EXPECT_EQ(client.width(), 1536);

    client = dragTitleBar(QPoint(-1500, -100), kLaptop);
    EXPECT_NEAR(expectFitted(kLaptop, "dragged back onto the laptop"), onLaptop, 1e-9);
    EXPECT_EQ(client.size(), laptopSize);
}

}  // namespace
