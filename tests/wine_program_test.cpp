// The Windows program from its zip, run by Wine on an X server and driven
// by the server's own pointer and keyboard: a drag of a vertex, a print
// with a name into the test queue, and the end by 終了.
#include "print_queue.h"
#include "printed_page.h"
#include "program_window.h"
#include "real_pointer.h"
#include "wait_for.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace {

// The inner top-left corner of the drawing area in the window's client
// area: the origin of the figure's coordinates.
constexpr QPoint kArea{10, 50};
constexpr QPoint kPrintButton{980, 608}, kQuitButton{948, 656};
constexpr QRgb kRed = 0xFFFF0000, kBlack = 0xFF000000;
const QString kPrintTitle = QStringLiteral("印刷");

// Runs a Windows program of the tests' Wine prefix (WINEPREFIX).
bool Wine(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("wine"), arguments) == 0;
}

// Takes the default printer away from the running program. Wine makes the
// CUPS default its default printer again when the next program starts.
bool RemoveDefaultPrinter()
{
    return Wine({QStringLiteral("reg"), QStringLiteral("delete"),
                 QStringLiteral("HKCU\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows"),
                 QStringLiteral("/v"), QStringLiteral("Device"), QStringLiteral("/f")});
}

// The keyboard and the top-level windows of the X server.
class XServer {
public:
    XServer()
        : display_(XOpenDisplay(nullptr))
    {
    }
    ~XServer()
    {
        if (display_) XCloseDisplay(display_);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Types ASCII letters, digits and blanks, then Return.
    void typeLine(const char* text)
    {
        for (const char* c = text; *c; ++c) key(*c == ' ' ? "space" : std::string(1, *c).c_str());
        key("Return");
    }

    // Ctrl+C.
    void copy()
    {
        const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
        XTestFakeKeyEvent(display_, control, True, CurrentTime);
        key("c");
        XTestFakeKeyEvent(display_, control, False, CurrentTime);
        XFlush(display_);
        QTest::qWait(30);
    }

    // A top-level window with this title on the screen, or 0.
    Window windowTitled(const QString& title)
    {
        const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display_, children[i], name, 0, 1024, False, utf8, &type, &format, &items, &after,
                                   &data)
                    == Success
                && data) {
                if (QString::fromUtf8(reinterpret_cast<char*>(data), int(items)) == title) found = children[i];
                XFree(data);
            }
        }
        if (children) XFree(children);
        return found;
    }

    // The icon of a window at a size, as the window manager draws it on the
    // title bar and the taskbar (_NET_WM_ICON: width, height, then the
    // pixels as ARGB, for each size the window offers); none without.
    QImage iconOf(Window window, int size)
    {
        const Atom icon = XInternAtom(display_, "_NET_WM_ICON", False);
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        QImage found;
        if (XGetWindowProperty(display_, window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data)
                != Success
            || !data)
            return found;
        // Xlib hands 32-bit items over as longs.
        const auto* item = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long at = 0; at + 2 <= items && found.isNull();) {
            const unsigned long width = item[at], height = item[at + 1];
            if (at + 2 + width * height > items) break;
            if (width == unsigned(size) && height == unsigned(size)) {
                found = QImage(size, size, QImage::Format_ARGB32);
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) found.setPixel(x, y, QRgb(item[at + 2 + y * size + x]));
            }
            at += 2 + width * height;
        }
        XFree(data);
        return found;
    }

    // Where a window of the screen lies.
    QRect placeOf(Window window)
    {
        XWindowAttributes attributes;
        Window child;
        int x = 0, y = 0;
        if (!XGetWindowAttributes(display_, window, &attributes)
            || !XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
            return {};
        return QRect(x, y, attributes.width, attributes.height);
    }

private:
    void key(const char* keysym)
    {
        const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XFlush(display_);
        QTest::qWait(30);
    }

    Display* display_;
};

class WindowsProgram : public ProgramWindow {
protected:
    QPoint onScreen(QPoint inClient) const { return client.topLeft() + inClient; }
    void click(QPoint inClient)
    {
        pointer.moveTo(onScreen(inClient));
        QTest::qWait(100);
        pointer.press();
        QTest::qWait(50);
        pointer.release();
    }
    // Red pixels, the colour of the sector at A, in a square of the screen
    // around a point of the drawing area.
    int redAround(QPoint inArea)
    {
        const QImage shot = grab();
        int red = 0;
        for (int y = -45; y <= 45; ++y)
            for (int x = -45; x <= 45; ++x) red += shot.pixel(kArea + inArea + QPoint(x, y)) == kRed;
        return red;
    }
    bool blackNear(QPoint inArea)
    {
        const QImage shot = grab();
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                if (shot.pixel(kArea + inArea + QPoint(x, y)) == kBlack) return true;
        return false;
    }
    RealPointer pointer;
    XServer server;
};

TEST_F(WindowsProgram, ARealDragMovesTheVertexAndItsSector)
{
    const QPoint from{450, 200}, to{550, 250}, b{150, 500};
    ASSERT_GT(redAround(from), 300);
    ASSERT_TRUE(blackNear((from + b) / 2));

    // Held a little below the vertex, clear of the letter Ａ over it.
    const QPoint hold = kArea + from + QPoint(0, 15);
    pointer.moveTo(onScreen(hold));
    QTest::qWait(100);
    pointer.press();
    for (int step = 1; step <= 10; ++step) {
        QTest::qWait(30);
        pointer.moveTo(onScreen(hold + (to - from) * step / 10));
    }
    QTest::qWait(100);
    pointer.release();

    EXPECT_TRUE(waitFor([&] { return redAround(to) > 300; }, 5)) << "no sector at the vertex's new place";
    EXPECT_EQ(redAround(from), 0) << "the sector stayed at the vertex's old place";
    EXPECT_TRUE(blackNear((to + b) / 2)) << "side AB does not follow the vertex";
    EXPECT_FALSE(blackNear((from + b) / 2 + QPoint(7, 0))) << "side AB stayed where it was";
}

// The program's icon at a size, rendered from its SVG as the build renders
// the sizes of orvane.exe's icon.
QImage TriangleIcon(int size)
{
    QProcess render;
    render.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-w"), QString::number(size), QStringLiteral("-h"),
                                                  QString::number(size), QStringLiteral(ORVANE_ICON_SVG)});
    if (!render.waitForFinished(20000)) return {};
    return QImage::fromData(render.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_ARGB32);
}

// The share of pixels that look alike, each laid on white as it shows on a
// light title bar.
double ShareAlike(const QImage& a, const QImage& b)
{
    const auto onWhite = [](QRgb p, int c) { return (c * qAlpha(p) + 255 * (255 - qAlpha(p))) / 255; };
    int alike = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            alike += std::abs(onWhite(p, qRed(p)) - onWhite(q, qRed(q))) <= 16
                && std::abs(onWhite(p, qGreen(p)) - onWhite(q, qGreen(q))) <= 16
                && std::abs(onWhite(p, qBlue(p)) - onWhite(q, qBlue(q))) <= 16;
        }
    return double(alike) / (a.width() * a.height());
}

// The title bar and the taskbar show the window's own icon, which Wine
// hands to the X server from the window as Windows keeps it (the icon sent
// to it, else its class's); without one of its own, the system's generic
// program icon.
TEST_F(WindowsProgram, TheTitleBarAndTheTaskbarShowTheTriangle)
{
    for (const int size : {16, 32}) {
        const QImage shown = server.iconOf(id, size), triangle = TriangleIcon(size);
        ASSERT_FALSE(shown.isNull()) << "the window has no icon of " << size << " px";
        ASSERT_EQ(triangle.size(), QSize(size, size));
        EXPECT_GE(ShareAlike(shown, triangle), 0.95) << "the icon of " << size << " px is not the triangle";
    }
}

TEST_F(WindowsProgram, PrintsTheWindowWithTheNameOnOneLandscapePage)
{
    QString whyNoQueue;
    const TestPrintQueue queue = TestPrintQueue::FromEnvironment(whyNoQueue);
    if (!queue.isSet()) GTEST_SKIP() << whyNoQueue.toStdString();
    const int jobsBefore = queue.newestJob();
    click(kPrintButton);
    ASSERT_TRUE(waitFor([&] { return server.windowTitled(kPrintTitle) != 0; }, 10)) << "no name dialog";
    QTest::qWait(300);
    server.typeLine("taro");
    ASSERT_TRUE(waitFor([&] { return queue.jobsAfter(jobsBefore).size() == 1; }, 30)) << "no job in the queue";
    const int job = queue.jobsAfter(jobsBefore).front();
    ASSERT_TRUE(queue.waitUntilCompleted(job, 60));
    // The wait closes once the spooler has the job; a message would stay.
    EXPECT_TRUE(waitFor([&] { return server.windowTitled(kPrintTitle) == 0; }, 15))
        << "a message after a print that worked";
    const QString pdf = queue.pdfOf(job);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF of job " << job << " in " << queue.pdfDir.toStdString();
    const std::vector<QImage> pages = RenderPdf(pdf, 50);
    QFile::remove(pdf);
    ASSERT_EQ(pages.size(), 1u);

    // The window as the screen shows it now, with the name.
    const QImage window = grab();
    const PrintedPage printed(pages[0], window.size());
    EXPECT_NEAR(printed.uprightAspect(), 1024.0 / 687.0, 0.03);
    const QRect content = printed.content(), page = pages[0].rect();
    EXPECT_GE(std::max(content.width(), content.height()), 0.97 * std::max(page.width(), page.height()));
    EXPECT_GE(ShareShownAlike(printed, window), 0.97);
    EXPECT_TRUE(printed.showsNear({458, 260}, kRed));
    // The name: dark writing at the top left of the drawing area, on the
    // screen and on the page.
    const QRect label(kArea + QPoint(8, 8), QSize(60, 14));
    int darkOnScreen = 0, darkestOnPage = 255;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x) {
            darkOnScreen += qGray(window.pixel(x, y)) < 100;
            darkestOnPage = std::min(darkestOnPage, qGray(pages[0].pixel(printed.at({x, y}))));
        }
    EXPECT_GT(darkOnScreen, 30);
    EXPECT_LT(darkestOnPage, 110);
}

// What a pupil meets when the printer cannot print, as far as Wine can
// show it: every Wine printer reports itself ready, but "use printer
// offline" is a setting of the printer's own, which Wine keeps.
struct TroubleCase {
    const char* name;
    bool (*cause)(const QString& printer);
    bool (*mendIt)(const QString& printer);
    const char* told;  // %1: the printer
};

void PrintTo(const TroubleCase& c, std::ostream* os) { *os << c.name; }

// Nothing to mend: Wine makes the CUPS default its default printer again
// when the next program starts.
bool NothingToMend(const QString&) { return true; }

bool UsePrinterOffline(const QString& printer, bool offline)
{
    return Wine({QStringLiteral("reg"), QStringLiteral("add"),
                 QStringLiteral("HKLM\\System\\CurrentControlSet\\Control\\Print\\Printers\\") + printer,
                 QStringLiteral("/v"), QStringLiteral("Attributes"), QStringLiteral("/t"), QStringLiteral("REG_DWORD"),
                 QStringLiteral("/d"), offline ? QStringLiteral("1024") : QStringLiteral("0"), QStringLiteral("/f")});
}

class PrinterTrouble : public WindowsProgram, public testing::WithParamInterface<TroubleCase> {};

TEST_P(PrinterTrouble, IsToldInJapaneseAndNothingPrints)
{
    QString whyNoQueue;
    const TestPrintQueue queue = TestPrintQueue::FromEnvironment(whyNoQueue);
    if (!queue.isSet()) GTEST_SKIP() << whyNoQueue.toStdString();
    const int jobsBefore = queue.newestJob();
    ASSERT_TRUE(GetParam().cause(queue.name));
    struct Mend {
        const TroubleCase& c;
        const QString& printer;
        ~Mend() { EXPECT_TRUE(c.mendIt(printer)); }
    } mend{GetParam(), queue.name};

    click(kPrintButton);
    Window dialog = 0;
    ASSERT_TRUE(waitFor([&] { return (dialog = server.windowTitled(kPrintTitle)) != 0; }, 10)) << "no name dialog";
    QTest::qWait(300);
    server.typeLine("taro");
    // The message comes in a window of its own, with the same title.
    Window message = 0;
    ASSERT_TRUE(waitFor([&] { return (message = server.windowTitled(kPrintTitle)) != 0 && message != dialog; }, 10))
        << "no message";
    QTest::qWait(300);
    // Its text as a pupil copies it for the teacher, with Ctrl+C.
    QGuiApplication::clipboard()->clear();
    server.copy();
    QString copied;
    EXPECT_TRUE(waitFor([&] { return !(copied = QGuiApplication::clipboard()->text()).isEmpty(); }, 5))
        << "nothing copied from the message";
    EXPECT_TRUE(copied.contains(QString::fromUtf8(GetParam().told).replace(QStringLiteral("%1"), queue.name)))
        << copied.toStdString();
    QTest::qWait(1500);
    EXPECT_TRUE(queue.jobsAfter(jobsBefore).empty()) << "printed all the same";
    server.typeLine("");
    EXPECT_TRUE(waitFor([&] { return server.windowTitled(kPrintTitle) == 0; }, 5)) << "the message stays";
}

INSTANTIATE_TEST_SUITE_P(Printers, PrinterTrouble, testing::Values(
    TroubleCase{"NoDefaultPrinter", [](const QString&) { return RemoveDefaultPrinter(); }, NothingToMend,
                "既定のプリンターが設定されていません。"},
    TroubleCase{"UsedOffline", [](const QString& printer) { return UsePrinterOffline(printer, true); },
                [](const QString& printer) { return UsePrinterOffline(printer, false); },
                "プリンター「%1」に接続できません。"}),
    [](const auto& info) { return std::string(info.param.name); });

// A Windows program has no console: a start that fails says why in a
// message box, and the program ends with status 1 once it is answered.
// Here the platform plug-in is missing from the program's folder; the
// toolkit would tell that in English first, in a box of its own that holds
// up the start until it is answered.
TEST(WindowsStartUp, AFailureIsToldInAMessageBoxAndEndsWithStatusOne)
{
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("program"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), qEnvironmentVariable("ORVANE_WINDOWS_FOLDER"),
                                                       folder}),
              0);
    ASSERT_TRUE(QDir(folder + QStringLiteral("/platforms")).removeRecursively());
    QProcess program;
    program.start(QStringLiteral("wine"), {folder + QStringLiteral("/orvane.exe")});
    ASSERT_TRUE(program.waitForStarted(5000));
    XServer server;
    Window box = 0;
    ASSERT_TRUE(waitFor([&] { return (box = server.windowTitled(QStringLiteral("Orvane"))) != 0; }, 20))
        << "no message box";
    QTest::qWait(300);
    // Without a window manager the keys go to the window under the pointer.
    RealPointer pointer;
    pointer.moveTo(server.placeOf(box).center());
    QTest::qWait(300);
    // What the box says, as a screen reader reads it.
    QProcess reader;
    reader.start(QStringLiteral("wine"), {qEnvironmentVariable("ORVANE_WINDOWS_TEST_PROGRAMS") + QStringLiteral("/window_texts.exe"),
                                          QStringLiteral("Orvane")});
    ASSERT_TRUE(reader.waitForFinished(20000));
    // Its lines end in CR LF, as a Windows program writes them.
    const QString said = QString::fromUtf8(reader.readAllStandardOutput()).remove(QLatin1Char('\r'));
    EXPECT_TRUE(said.contains(QStringLiteral("Orvane を起動できません。プログラムのファイルが見つからないか、壊れています。\n"
                                             "Orvane をインストールし直してください。")))
        << said.toStdString();
    EXPECT_EQ(program.state(), QProcess::Running) << "ended before the message was answered";
    server.typeLine("");
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
}

TEST_F(WindowsProgram, QuitEndsTheProgramWithStatusZero)
{
    click(kQuitButton);
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
