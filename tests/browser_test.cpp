// The web page of scripts/web.sh in Debian's Chromium: served from its
// folder (ORVANE_WEB_PAGE) on 127.0.0.1 by a static server, driven by the
// browser's own pointer and touch input, read back from the page's pixels.
// What the page shows is held against the desktop program's window, made
// here on the offscreen platform and driven through the same steps.
#include "devtools_browser.h"
#include "print_queue.h"
#include "printed_page.h"
#include "ui/form1.h"
#include "ui/view/overlay_label.h"
#include "ui/widgets/fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QRawFont>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr QRgb kHeadingBackground = 0x008000;
constexpr QRgb kWindowBackground = 0xC0FFC0;
constexpr QRgb kSectorColours[] = {0xFF0000, 0x00FFFF, 0x00FF00};  // at Ａ, Ｂ, Ｃ

const QRect kHeading(8, 8, 180, 29);
// The four readouts with their names and degree signs.
const QRect kReadouts(856, 128, 168, 176);
const QRect kDrawingArea(10, 50, 834, 626);

// The page starts with a cut of the Gothic face that holds the window's
// own texts; the face whole comes only for a name that needs it.
const QString kGothicCut = QStringLiteral("/fonts/window-gothic.ttf");
const QString kFullGothic = QStringLiteral("/fonts/ipagp.ttf");

QRgb Rgb(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

// The pixels of a box that are not its background: its text's ink.
QImage Ink(const QImage& image, const QRect& box, QRgb background)
{
    QImage ink(box.size(), QImage::Format_Mono);
    ink.fill(0);
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            const QRgb c = image.pixel(box.x() + x, box.y() + y);
            const int d = std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background))
                        + std::abs(qBlue(c) - qBlue(background));
            if (d > 192) ink.setPixel(x, y, 1);
        }
    return ink;
}

// How well two ink masks cover each other (intersection over union), with
// one allowed to shift by a pixel: two renderings of the same text by the
// same font differ only in their anti-aliased edges.
double InkOverlap(const QImage& a, const QImage& b)
{
    double best = 0;
    bool anyInk = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int both = 0, either = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const int bx = x + dx, by = y + dy;
                    const bool inB = bx >= 0 && by >= 0 && bx < b.width() && by < b.height() && b.pixelIndex(bx, by);
                    const bool inA = a.pixelIndex(x, y);
                    both += inA && inB;
                    either += inA || inB;
                }
            if (either) best = std::max(best, double(both) / either);
            anyInk = anyInk || either;
        }
    return anyInk ? best : 1;
}

int CountColour(const QImage& image, const QRect& box, QRgb colour)
{
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) count += Rgb(image, x, y) == colour;
    return count;
}

enum class Input { Mouse, Touch, Pen };

void PrintTo(Input input, std::ostream* os)
{
    *os << (input == Input::Touch ? "touch" : input == Input::Pen ? "pen" : "mouse");
}

// The desktop program's window, the reference for what the page must show.
class DesktopWindow {
public:
    DesktopWindow()
    {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        window = form.windowHandle();
    }
    QPoint at(QPoint inArea) const { return form.gamen->mapTo(&form, inArea); }
    void drag(const QList<QPoint>& path)
    {
        QTest::mousePress(window, Qt::LeftButton, {}, at(path.first()));
        for (qsizetype i = 1; i < path.size(); ++i) QTest::mouseMove(window, at(path[i]));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(path.last()));
    }
    void click(QWidget* control)
    {
        const QPoint local = qobject_cast<QCheckBox*>(control) ? QPoint(7, control->height() / 2) : control->rect().center();
        QTest::mouseClick(window, Qt::LeftButton, {}, control->mapTo(&form, local));
    }
    QImage image()
    {
        QCoreApplication::processEvents();
        return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    Form1 form;
    QWindow* window = nullptr;
};

// Presses, moves in steps of at most 5 pixels, and the release point.
QList<QPoint> Path(QPoint from, QPoint to)
{
    QList<QPoint> path{from};
    const QPoint d = to - from;
    const int steps = std::max(1, std::max(std::abs(d.x()), std::abs(d.y())) / 5);
    for (int i = 1; i <= steps; ++i) path.append(from + d * i / steps);
    return path;
}

// python3's static file server on a port of its own, on 127.0.0.1 only;
// or another server in Python that says "port N" once it listens.
class PageServer {
public:
    explicit PageServer(const QString& folder, int port = 0)
        : PageServer({QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port), QStringLiteral("--bind"),
                      QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), folder})
    {
    }
    explicit PageServer(const QStringList& arguments)
    {
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(QStandardPaths::findExecutable(QStringLiteral("python3")),
                      QStringList{QStringLiteral("-u")} + arguments);
        const QRegularExpression serving(QStringLiteral("port (\\d+)"));
        QByteArray said;
        QElapsedTimer clock;
        clock.start();
        while (port_ == 0 && clock.elapsed() < 10000 && server_.waitForReadyRead(1000)) {
            said += server_.readAll();
            const auto match = serving.match(QString::fromUtf8(said));
            if (match.hasMatch()) port_ = match.captured(1).toInt();
        }
    }
    ~PageServer()
    {
        server_.kill();
        server_.waitForFinished();
    }
    int port() const { return port_; }

private:
    QProcess server_;
    int port_ = 0;
};

class Page : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new QString(qEnvironmentVariable("ORVANE_WEB_PAGE"));
        server = new PageServer(*folder);
        browser = new DevToolsBrowser;
        if (!browser->started() || server->port() == 0) return;
        for (const char* domain : {"Page.enable", "Runtime.enable", "Network.enable"})
            browser->call(QString::fromLatin1(domain));
        useTestViewport();
        // The first visit, with nothing cached: what a pupil waits for.
        QElapsedTimer clock;
        clock.start();
        browser->call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url()}});
        if (!waitForWindow()) return;
        const qint64 startMs = clock.elapsed();
        qint64 compressed = 0;
        QStringList files;
        for (const QJsonObject& response : browser->takeEvents(QStringLiteral("Network.responseReceived"))) {
            const QString path = QUrl(response[QStringLiteral("response")][QStringLiteral("url")].toString()).path();
            QFile file(*folder + (path == QLatin1String("/") ? QStringLiteral("/index.html") : path));
            if (!file.open(QIODevice::ReadOnly)) continue;
            if (files.contains(path)) continue;
            files.append(path);
            compressed += qCompress(file.readAll(), 9).size() + 14;  // a gzip stream's header and trailer
        }
        std::printf("page_first_start_ms = %lld  (from the request to the first drawn window)\n", startMs);
        std::printf("page_download_bytes_compressed = %lld  (%.2f MiB as gzip -9, %lld files: %s)\n", compressed,
                    compressed / 1048576.0, qlonglong(files.size()), qPrintable(files.join(QLatin1Char(' '))));
        firstVisitFiles = new QStringList(files);
        firstVisitDone = true;
    }
    static void TearDownTestSuite()
    {
        delete browser;
        delete server;
        delete folder;
        delete firstVisitFiles;
    }

    void SetUp() override
    {
        ASSERT_FALSE(folder->isEmpty()) << "ORVANE_WEB_PAGE names no page (scripts/web.sh builds it)";
        ASSERT_TRUE(QFile::exists(*folder + QStringLiteral("/index.html"))) << qPrintable(*folder);
        ASSERT_NE(server->port(), 0) << "the static server did not start";
        ASSERT_TRUE(browser->started()) << qPrintable(browser->failure());
        ASSERT_TRUE(firstVisitDone) << "the page did not show the window";
        browser->call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url()}});
        ASSERT_TRUE(waitForWindow()) << "the page did not show the window again";
    }

    static QString url() { return QStringLiteral("http://127.0.0.1:%1/").arg(server->port()); }

    // The viewport of the tests, where the window stands at a scale of 1
    // with the page's full-screen button below it, at that device pixel
    // ratio.
    static constexpr QSize kViewport{1024, 735};
    static void useTestViewport(double ratio = 1)
    {
        browser->call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
                      {{QStringLiteral("width"), kViewport.width()}, {QStringLiteral("height"), kViewport.height()},
                       {QStringLiteral("deviceScaleFactor"), ratio}, {QStringLiteral("mobile"), false}});
    }

    // Waits until the window is drawn: its heading's dark green is shown.
    // At a device pixel ratio other than 1 the browser's clip of a picture
    // does not stand where it is asked to, so the ratio's pictures are cut
    // from the whole view.
    static bool waitForWindow(int timeoutMs = 60000, int ratio = 1)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            const QJsonValue box =
                browser->evaluate(QStringLiteral("(() => { const r = document.getElementById('screen');"
                                                 " if (!r) return null; const b = r.getBoundingClientRect();"
                                                 " return [b.x, b.y]; })()"));
            if (box.isArray()) {
                origin = QPoint(box[0].toInt(), box[1].toInt());
                const QRect headingAtRatio(kHeading.topLeft() * ratio, kHeading.size() * ratio);
                const QImage heading = ratio == 1 ? browser->screenshot(kHeading.translated(origin))
                                                  : shownAt(ratio).copy(headingAtRatio);
                if (!heading.isNull() && CountColour(heading, heading.rect(), kHeadingBackground) > heading.width() * 8)
                    return true;
            }
            QTest::qWait(20);
        }
        return false;
    }

    // The window in device pixels at that ratio, cut from the whole view.
    static QImage shownAt(int ratio)
    {
        const QImage view = browser->screenshot(QRect(QPoint(), kViewport));
        return view.copy(QRect(origin * ratio, QSize(Form1::kClientWidth, Form1::kClientHeight) * ratio));
    }
    // The window as the page shows it now.
    QImage shown()
    {
        QTest::qWait(100);  // the page draws at its next animation frame
        return browser->screenshot(QRect(origin, QSize(Form1::kClientWidth, Form1::kClientHeight)));
    }
    QPointF onPage(QPoint inArea) const { return QPointF(origin + kDrawingArea.topLeft() + inArea); }

    // The first point of a drag, the moves to the others, and the lift at
    // the last; by a mouse, a finger or a pen.
    void down(Input input, QPointF at)
    {
        if (input == Input::Touch) {
            browser->touch(QStringLiteral("touchStart"), {at});
            return;
        }
        browser->mouse(QStringLiteral("mouseMoved"), at, 0, pointer(input));
        browser->mouse(QStringLiteral("mousePressed"), at, 1, pointer(input));
    }
    void moveTo(Input input, QPointF at)
    {
        if (input == Input::Touch) browser->touch(QStringLiteral("touchMove"), {at});
        else browser->mouse(QStringLiteral("mouseMoved"), at, 1, pointer(input));
    }
    void up(Input input, QPointF at)
    {
        if (input == Input::Touch) browser->touch(QStringLiteral("touchEnd"), {});
        else browser->mouse(QStringLiteral("mouseReleased"), at, 0, pointer(input));
    }
    void drag(Input input, const QList<QPoint>& path)
    {
        down(input, onPage(path.first()));
        for (qsizetype i = 1; i < path.size(); ++i) moveTo(input, onPage(path[i]));
        up(input, onPage(path.last()));
    }
    // A tap or a click on a control of the window, where the desktop reference clicks it.
    QPointF onPage(QWidget* control) const
    {
        const QPoint local = qobject_cast<QCheckBox*>(control) ? QPoint(7, control->height() / 2) : control->rect().center();
        return QPointF(origin + control->mapTo(control->window(), local));
    }
    void press(Input input, QWidget* control)
    {
        down(input, onPage(control));
        up(input, onPage(control));
    }
    void click(QPointF at)
    {
        down(Input::Mouse, at);
        up(Input::Mouse, at);
    }
    // The memo pen switched on and a stroke drawn, in the page and in the reference.
    void drawMemoStroke(Input input, DesktopWindow& desktop, const QList<QPoint>& path)
    {
        desktop.click(desktop.form.Command3);
        desktop.drag(path);
        press(input, desktop.form.Command3);
        drag(input, path);
    }
    static QString pointer(Input input) { return input == Input::Pen ? QStringLiteral("pen") : QStringLiteral("mouse"); }

    static inline QString* folder = nullptr;
    static inline PageServer* server = nullptr;
    static inline DevToolsBrowser* browser = nullptr;
    static inline bool firstVisitDone = false;
    static inline QStringList* firstVisitFiles = nullptr;
    static inline QPoint origin;
};

// The page shows what the desktop window shows: the drawing area pixel for
// pixel (the canvas, the grid, the lines, the sectors), and wherever text
// stands, the same glyphs of the same fonts, anti-aliased alike or nearly.
void ExpectSameWindow(const QImage& page, DesktopWindow& desktop, const char* when)
{
    const QImage reference = desktop.image();
    QRegion letters;
    std::vector<const OverlayLabel*> texts{desktop.form.Label7};
    for (int i = 0; i < 9; ++i) texts.push_back(desktop.form.Label2(i));
    for (const OverlayLabel* letter : texts) {
        if (!letter->isVisible() || letter->text().isEmpty()) continue;
        // Bold made from a regular face spreads a pixel past the letter's box.
        const QRect box = letter->box().toAlignedRect().adjusted(-1, -1, 2, 2).translated(kDrawingArea.topLeft()) & kDrawingArea;
        letters += box;
        EXPECT_GT(InkOverlap(Ink(page, box, 0xFFFFFF), Ink(reference, box, 0xFFFFFF)), 0.8)
            << when << ": letter " << qPrintable(letter->text());
    }
    int different = 0;
    QString where;
    for (int y = kDrawingArea.top(); y <= kDrawingArea.bottom(); ++y)
        for (int x = kDrawingArea.left(); x <= kDrawingArea.right(); ++x)
            if (!letters.contains(QPoint(x, y)) && Rgb(page, x, y) != Rgb(reference, x, y)) {
                if (++different <= 8) where += QStringLiteral(" (%1, %2)").arg(x - kDrawingArea.left()).arg(y - kDrawingArea.top());
            }
    if (different) {
        page.save(QDir::tempPath() + QStringLiteral("/orvane-page.png"));
        reference.save(QDir::tempPath() + QStringLiteral("/orvane-desktop.png"));
    }
    EXPECT_EQ(different, 0) << when << ": pixels of the drawing area that differ from the desktop's, at" << qPrintable(where);
    EXPECT_GT(InkOverlap(Ink(page, kHeading, kHeadingBackground), Ink(reference, kHeading, kHeadingBackground)), 0.8)
        << when << ": the heading";
    EXPECT_GT(InkOverlap(Ink(page, kReadouts, kWindowBackground), Ink(reference, kReadouts, kWindowBackground)), 0.8)
        << when << ": the readouts";
}

TEST_F(Page, ShowsTheWindowWithItsHeadingInRealGlyphs)
{
    DesktopWindow desktop;
    const QImage page = shown();
    ExpectSameWindow(page, desktop, "at start");
    // Not empty boxes: the ink of real glyphs, which a box's outline is not.
    const double overlap = InkOverlap(Ink(page, kHeading, kHeadingBackground),
                                      Ink(desktop.image(), kHeading, kHeadingBackground));
    std::printf("heading 三角形の内角: ink overlap with the desktop window = %.2f\n", overlap);
}

// A school's browser may have WebGL switched off, by policy or for a GPU it
// does not trust: the page needs none. The window shows there as on the
// desktop, and a drag moves the vertex as there.
TEST_F(Page, ShowsAndFollowsADragInABrowserWithoutWebGL)
{
    DevToolsBrowser withoutWebGL({"--disable-webgl", "--disable-3d-apis"});
    ASSERT_TRUE(withoutWebGL.started()) << qPrintable(withoutWebGL.failure());
    DevToolsBrowser* const withWebGL = std::exchange(browser, &withoutWebGL);
    struct BrowserBack {
        DevToolsBrowser* taken;
        ~BrowserBack() { browser = taken; }
    } browserBack{withWebGL};
    browser->call(QStringLiteral("Page.enable"));
    browser->call(QStringLiteral("Runtime.enable"));
    EXPECT_FALSE(browser->evaluate(QStringLiteral("!!document.createElement('canvas').getContext('webgl')")).toBool())
        << "the browser still has WebGL";
    useTestViewport();
    browser->call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url()}});
    ASSERT_TRUE(waitForWindow()) << "no window in a browser without WebGL";
    DesktopWindow desktop;
    ExpectSameWindow(shown(), desktop, "at start without WebGL");
    const QList<QPoint> path = Path({600, 500}, {700, 420});  // vertex Ｃ
    desktop.drag(path);
    drag(Input::Mouse, path);
    ExpectSameWindow(shown(), desktop, "after a drag without WebGL");
}

class PageInput : public Page, public testing::WithParamInterface<Input> {
protected:
    Input input() const { return GetParam(); }
};

TEST_P(PageInput, ADragMovesTheVertexAndItsSectorAndTheReadoutsFollow)
{
    DesktopWindow before, after;
    before.click(before.form.Check2(0));
    const QList<QPoint> path = Path({600, 500}, {700, 420});  // vertex Ｃ
    after.drag(path);
    after.click(after.form.Check2(0));

    drag(input(), path);
    press(input(), after.form.Check2(0));
    const QImage page = shown();
    ExpectSameWindow(page, after, "after the drag");

    const QRgb sectorC = kSectorColours[2];
    // Its sector lies inside the angle at Ｃ, now at (700, 420).
    EXPECT_GT(CountColour(page, QRect(660, 390, 40, 30).translated(kDrawingArea.topLeft()), sectorC), 50);
    EXPECT_EQ(CountColour(page, QRect(560, 460, 40, 40).translated(kDrawingArea.topLeft()), sectorC), 0);
    // The angle values are new: they no longer read as before the drag.
    for (int i = 0; i < 3; ++i) {
        const QRect value = after.form.Label5(i)->geometry();
        EXPECT_LT(InkOverlap(Ink(page, value, kWindowBackground), Ink(before.image(), value, kWindowBackground)), 0.6)
            << "readout " << i;
    }
}

TEST_P(PageInput, ALetterFollowsThePointerAndLandsWhereItIsDropped)
{
    DesktopWindow desktop;
    const OverlayLabel* d = desktop.form.Label2(3);
    const QPoint grab = d->box().center().toPoint();
    QList<QPoint> path = Path(grab, {400, 400});
    const QPoint last = path.takeLast();
    down(input(), onPage(path.first()));
    for (QPoint p : path.mid(1)) moveTo(input(), onPage(p));
    // On the way the letter's image is at the pointer, held where the drop
    // will put the letter, and the letter still stands at its place.
    const QImage dragging = shown();
    const QImage letterAlone = desktop.image();
    const QRect letterBox = d->box().toAlignedRect().translated(kDrawingArea.topLeft());
    const QRect feedbackBox = letterBox.translated(path.last() - QPoint(10, 15) - d->box().topLeft().toPoint());
    EXPECT_GT(InkOverlap(Ink(dragging, feedbackBox.adjusted(2, 2, -2, -2), 0xFFFFFF),
                         Ink(letterAlone, letterBox.adjusted(2, 2, -2, -2), 0xFFFFFF)),
              0.7)
        << "the letter's image does not follow the pointer";
    EXPECT_GT(InkOverlap(Ink(dragging, letterBox, 0xFFFFFF), Ink(letterAlone, letterBox, 0xFFFFFF)), 0.8);

    moveTo(input(), onPage(last));
    up(input(), onPage(last));
    desktop.form.Label2(3)->move(390, 385);
    ExpectSameWindow(shown(), desktop, "after the drop");

    // A drop on another letter is no drop on the drawing area: Ｅ stays.
    const QRectF f = desktop.form.Label2(5)->box();
    drag(input(), Path(desktop.form.Label2(4)->box().center().toPoint(), f.center().toPoint()));
    ExpectSameWindow(shown(), desktop, "after a drop on another letter");
}

TEST_P(PageInput, TheMemoPenDraws)
{
    DesktopWindow desktop;
    drawMemoStroke(input(), desktop, Path({200, 300}, {420, 360}));
    const QImage page = shown();
    EXPECT_GT(CountColour(page, kDrawingArea, 0xFF0000), 200) << "no red stroke";
    ExpectSameWindow(page, desktop, "after the stroke");
}

TEST_F(Page, CanBeInstalledAndStartsOfflineAfterTheFirstVisit)
{
    const QJsonObject installable = browser->call(QStringLiteral("Page.getInstallabilityErrors"));
    ASSERT_FALSE(installable.contains(QStringLiteral("error"))) << qPrintable(installable[QStringLiteral("error")].toString());
    EXPECT_TRUE(installable[QStringLiteral("installabilityErrors")].toArray().isEmpty())
        << qPrintable(QJsonDocument(installable).toJson());

    const QJsonValue cached = browser->evaluate(
        QStringLiteral("navigator.serviceWorker.ready.then(() => caches.keys())"
                       ".then(names => caches.open(names.find(name => name.startsWith('orvane-'))))"
                       ".then(cache => cache.keys()).then(requests => requests.map(r => new URL(r.url).pathname))"),
        true);
    QStringList paths;
    for (const QJsonValue& path : cached.toArray()) paths.append(path.toString());
    QDirIterator files(*folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next().mid(folder->size());
        if (path == QLatin1String("/service-worker.js")) continue;  // the browser keeps the worker itself
        if (path == kFullGothic) continue;  // fetched, and then kept, only for a name that needs it
        EXPECT_TRUE(paths.contains(path)) << qPrintable(path) << " is not kept for offline use";
    }

    const int port = server->port();
    delete server;
    server = nullptr;
    browser->call(QStringLiteral("Page.reload"));
    const bool started = waitForWindow(30000);
    server = new PageServer(*folder, port);
    ASSERT_TRUE(started) << "without the server the page did not start";
    DesktopWindow desktop;
    ExpectSameWindow(shown(), desktop, "offline");
}

// Where the page shows the ink of a box of the reference best, within
// `reach` pixels of where it is expected, and how well (as InkOverlap).
std::pair<QPoint, double> FindInk(const QImage& page, QPoint expected, const QImage& reference, const QRect& box,
                                   QRgb background, int reach)
{
    const QImage ink = Ink(reference, box, background);
    const QRect around(expected - QPoint(reach, reach), box.size() + QSize(2 * reach, 2 * reach));
    const QImage pageInk = Ink(page, around & page.rect(), background);
    const QPoint origin = (around & page.rect()).topLeft();
    std::vector<QPoint> inked;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (ink.pixelIndex(x, y)) inked.emplace_back(x, y);
    std::vector<std::vector<bool>> shown(pageInk.height(), std::vector<bool>(pageInk.width()));
    for (int y = 0; y < pageInk.height(); ++y)
        for (int x = 0; x < pageInk.width(); ++x) shown[y][x] = pageInk.pixelIndex(x, y);
    std::pair<QPoint, double> best{expected, 0};
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint at = expected + QPoint(dx, dy) - origin;
            if (at.x() < 0 || at.y() < 0 || at.x() + box.width() > pageInk.width() || at.y() + box.height() > pageInk.height())
                continue;
            int both = 0, pageOnly = 0;
            for (QPoint p : inked) both += shown[at.y() + p.y()][at.x() + p.x()];
            for (int y = 0; y < box.height(); ++y)
                for (int x = 0; x < box.width(); ++x) pageOnly += shown[at.y() + y][at.x() + x];
            pageOnly -= both;
            const double overlap = double(both) / (int(inked.size()) + pageOnly);
            if (overlap > best.second) best = {at + origin, overlap};
        }
    return best;
}

// 印刷 asks for the name in the page, with the same dialog as the desktop's;
// the name goes into the window, and the browser's print is handed one
// picture of the window with the name, which prints as one landscape page,
// the picture as large as fits and centred. Without a name nothing prints.
TEST_F(Page, PrintAsksForTheNameAndHandsTheBrowserOnePictureOfTheWindowOnALandscapePage)
{
    // The browser's print dialog would wait for a pupil: the test counts the calls instead.
    browser->evaluate(QStringLiteral("window.print = () => { window.printCalls = (window.printCalls || 0) + 1; }"));
    const QString name = QStringLiteral("山田 花子");
    // A name in kanji the page's cut of the face lacks: it needs the face
    // whole, which the first visit did not fetch.
    const QRawFont cut(*folder + kGothicCut, 16);
    ASSERT_TRUE(cut.isValid());
    for (const QChar c : QStringLiteral("山花子")) EXPECT_FALSE(cut.supportsCharacter(c)) << "the cut holds U+" << std::hex << int(c.unicode());
    ASSERT_NE(firstVisitFiles, nullptr);
    EXPECT_TRUE(firstVisitFiles->contains(kGothicCut));
    EXPECT_FALSE(firstVisitFiles->contains(kFullGothic)) << "the first visit fetched the full face";
    DesktopWindow desktop;
    const QFont systemFont = QApplication::font();
    QApplication::setFont(PageDialogFont());
    desktop.click(desktop.form.Command6);
    QApplication::setFont(systemFont);
    auto* dialog = desktop.form.findChild<QInputDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const QImage dialogImage = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QLabel* prompt = dialog->findChild<QLabel*>();
    ASSERT_NE(prompt, nullptr);
    const QRect promptBox(prompt->mapTo(dialog, QPoint()), prompt->size());
    const QPoint dialogInWindow = dialog->geometry().topLeft() - desktop.form.geometry().topLeft();
    const QRgb dialogBackground = dialogImage.pixel(2, 2) & 0xFFFFFF;
    dialog->reject();

    auto waitForPrompt = [&] {
        std::pair<QPoint, double> found;
        for (int i = 0; i < 50 && found.second < 0.8; ++i)
            found = FindInk(shown(), dialogInWindow + promptBox.topLeft(), dialogImage, promptBox, dialogBackground, 24);
        return found.second;
    };

    // Cancelled, or confirmed without a name: nothing is printed.
    for (const auto& [key, code] : {std::pair{"Escape", 27}, std::pair{"Enter", 13}}) {
        press(Input::Mouse, desktop.form.Command6);
        EXPECT_GT(waitForPrompt(), 0.8) << "no name dialog with its prompt in the page";
        browser->key(QString::fromLatin1(key), code);
        ExpectSameWindow(shown(), desktop, key);
        EXPECT_EQ(browser->evaluate(QStringLiteral("window.printCalls || 0")).toInt(), 0) << key << " printed";
    }

    press(Input::Mouse, desktop.form.Command6);
    EXPECT_GT(waitForPrompt(), 0.8) << "no name dialog with its prompt in the page";
    browser->type(name);
    browser->key(QStringLiteral("Enter"), 13);
    QJsonValue calls;
    for (int i = 0; i < 100 && calls.toInt() == 0; ++i, QTest::qWait(50))
        calls = browser->evaluate(QStringLiteral("window.printCalls || 0"));
    EXPECT_EQ(calls.toInt(), 1) << "the browser's print was not called once";
    desktop.form.Label7->setText(QStringLiteral("名前：") + name);
    ExpectSameWindow(shown(), desktop, "after printing");

    const QJsonValue picture = browser->evaluate(QStringLiteral(
        "(() => { const p = document.getElementById('printout'); return [p.naturalWidth, p.naturalHeight]; })()"));
    EXPECT_EQ(QSize(picture[0].toInt(), picture[1].toInt()), QSize(Form1::kClientWidth, Form1::kClientHeight));
    // The picture the browser prints has the name in its glyphs, not in boxes.
    const QJsonValue pictureData = browser->evaluate(QStringLiteral(
        "(() => { const p = document.getElementById('printout'), c = document.createElement('canvas');"
        " c.width = p.naturalWidth; c.height = p.naturalHeight; c.getContext('2d').drawImage(p, 0, 0);"
        " return c.toDataURL('image/png').split(',')[1]; })()"));
    const QImage printedPicture =
        QImage::fromData(QByteArray::fromBase64(pictureData.toString().toLatin1()), "PNG").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(printedPicture.isNull());
    const QRect nameBox = desktop.form.Label7->box().toAlignedRect().adjusted(-1, -1, 2, 2).translated(kDrawingArea.topLeft());
    EXPECT_GT(InkOverlap(Ink(printedPicture, nameBox, 0xFFFFFF), Ink(desktop.image(), nameBox, 0xFFFFFF)), 0.8)
        << "the printed name is not in the glyphs of the desktop's";
    bool fetchedFullFace = false;
    for (const QJsonObject& response : browser->takeEvents(QStringLiteral("Network.responseReceived")))
        fetchedFullFace = fetchedFullFace ||
                          QUrl(response[QStringLiteral("response")][QStringLiteral("url")].toString()).path() == kFullGothic;
    EXPECT_TRUE(fetchedFullFace) << "the name was drawn without the full face";

    QTemporaryDir folder;
    QFile pdf(folder.filePath(QStringLiteral("printed.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(browser->printToPdf());
    pdf.close();
    const std::vector<QImage> pages = RenderPdf(pdf.fileName(), 50);
    ASSERT_EQ(pages.size(), 1u);
    const QImage& page = pages[0];
    EXPECT_GT(page.width(), page.height()) << "not landscape";
    const QImage window = desktop.image();
    const PrintedPage printed(page, window.size());
    EXPECT_FALSE(printed.turned());
    const QRect content = printed.content();
    EXPECT_NEAR(double(content.width()) / content.height(), 1024.0 / 687.0, 0.03);
    // As large as the page's printable area (10 mm margins) allows, in its middle.
    const int margin = int(std::lround(10 / 25.4 * 50));
    const QSize area = page.size() - QSize(2 * margin, 2 * margin);
    EXPECT_GE(std::max(double(content.width()) / area.width(), double(content.height()) / area.height()), 0.98);
    EXPECT_NEAR(content.center().x(), page.rect().center().x(), 3);
    EXPECT_NEAR(content.center().y(), page.rect().center().y(), 3);
    EXPECT_GE(ShareShownAlike(printed, window), 0.97);
    // The name is on the page: dark writing where Label7 stands, none in a
    // blank place beside it.
    const QRect label = desktop.form.Label7->box().toAlignedRect().translated(kDrawingArea.topLeft());
    auto darkest = [&](QRect r) {
        int least = 255;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) least = std::min(least, qGray(page.pixel(printed.at({x, y}))));
        return least;
    };
    EXPECT_LT(darkest(label), 110);
    EXPECT_GT(darkest(label.translated(label.width() + 40, 0)), 150);
}

// 終了 leaves a page that says the program has ended, and its button starts
// the program again.
TEST_F(Page, QuitLeavesAPageThatSaysSoFromWhichTheProgramStartsAgain)
{
    DesktopWindow desktop;
    press(Input::Mouse, desktop.form.Command2);
    QJsonValue said;
    for (int i = 0; i < 100 && said.isNull(); ++i, QTest::qWait(50))
        said = browser->evaluate(QStringLiteral(
            "(() => { const e = document.getElementById('ended'), c = document.querySelector('#screen canvas');"
            " return !e.hidden && getComputedStyle(c).display === 'none' ? e.innerText : null; })()"));
    EXPECT_EQ(said.toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList({QStringLiteral("プログラムを終了しました。"), QStringLiteral("もう一度始める")}));
    EXPECT_EQ(CountColour(shown(), kHeading, kHeadingBackground), 0) << "the window is still shown";

    const QJsonValue button = browser->evaluate(QStringLiteral(
        "(() => { const b = document.querySelector('#ended button').getBoundingClientRect();"
        " return [b.x + b.width / 2, b.y + b.height / 2]; })()"));
    click(QPointF(button[0].toDouble(), button[1].toDouble()));
    ASSERT_TRUE(waitForWindow()) << "the program did not start again";
    ExpectSameWindow(shown(), desktop, "started again");
}

// A second finger that taps while the first drags a letter neither drops
// the letter nor reaches the drawing area, where two fingers are the right
// button and wipe the memo: the letter lands where the first finger lifts,
// and the stroke stays.
TEST_F(Page, ASecondFingerLeavesTheFirstFingersLetterDragGoing)
{
    DesktopWindow desktop;
    drawMemoStroke(Input::Touch, desktop, Path({200, 300}, {420, 360}));
    const QList<QPoint> path = Path(desktop.form.Label2(3)->box().center().toPoint(), {400, 400});
    desktop.form.Label2(3)->move(390, 385);

    const qsizetype half = path.size() / 2;
    const QPointF secondFinger = onPage(QPoint(600, 200));
    browser->touch(QStringLiteral("touchStart"), {onPage(path.first())});
    for (QPoint p : path.mid(1, half)) browser->touch(QStringLiteral("touchMove"), {onPage(p)});
    browser->touch(QStringLiteral("touchStart"), {onPage(path[half]), secondFinger});
    browser->touch(QStringLiteral("touchEnd"), {secondFinger}, 1);
    for (QPoint p : path.mid(half + 1)) browser->touch(QStringLiteral("touchMove"), {onPage(p)});
    browser->touch(QStringLiteral("touchEnd"), {});
    ExpectSameWindow(shown(), desktop, "after the drop");

    // Two fingers together are the right button, as ever: the stroke goes.
    browser->touch(QStringLiteral("touchStart"), {secondFinger, onPage(QPoint(640, 220))});
    browser->touch(QStringLiteral("touchEnd"), {});
    QTest::mouseClick(desktop.window, Qt::RightButton, {}, desktop.at({600, 200}));
    ExpectSameWindow(shown(), desktop, "after a tap of two fingers");
}

// What the page wrote to the browser's console since the last call.
QStringList ConsoleSaid(DevToolsBrowser& browser)
{
    QStringList said;
    for (const QJsonObject& call : browser.takeEvents(QStringLiteral("Runtime.consoleAPICalled")))
        for (const QJsonValue& argument : call[QStringLiteral("args")].toArray())
            said.append(argument[QStringLiteral("value")].toString());
    return said;
}

// Whether the page still runs its scripts: a page that spins answers nothing.
bool Answers(DevToolsBrowser& browser)
{
    const QJsonObject result = browser.call(QStringLiteral("Runtime.evaluate"),
                                            {{QStringLiteral("expression"), QStringLiteral("6 * 7")},
                                             {QStringLiteral("returnByValue"), true}},
                                            5000);
    return result[QStringLiteral("result")][QStringLiteral("value")].toInt() == 42;
}

// Fingers that are cancelled, that leave the window or all lie outside it,
// up to five at once, leave the page answering and the program working:
// after them a reset and a drag by the mouse give the desktop's window.
TEST_F(Page, FingersCancelledOrOutsideTheWindowLeaveThePageAnswering)
{
    using Fingers = QList<std::pair<int, QPointF>>;
    const QPointF outside = QPointF(origin) + QPointF(-60, 300);  // beside the window, on the page
    const QPointF below = QPointF(origin) + QPointF(500, Form1::kClientHeight + 60);
    // The short case: two fingers down, both moved off the window, the
    // touch cancelled, a finger whose every move lies outside, and its lift.
    browser->touchFingers(QStringLiteral("touchStart"), Fingers{{0, onPage(QPoint(300, 200))}});
    browser->touchFingers(QStringLiteral("touchStart"), Fingers{{0, onPage(QPoint(300, 200))}, {1, onPage(QPoint(400, 260))}});
    browser->touchFingers(QStringLiteral("touchMove"), Fingers{{0, outside}, {1, below}});
    browser->touchFingers(QStringLiteral("touchCancel"), Fingers{});
    browser->touchFingers(QStringLiteral("touchStart"), Fingers{{0, onPage(QPoint(500, 300))}});
    browser->touchFingers(QStringLiteral("touchMove"), Fingers{{0, outside}});
    browser->touchFingers(QStringLiteral("touchEnd"), Fingers{});
    ASSERT_TRUE(Answers(*browser)) << "the page froze after fingers cancelled and outside the window";

    // Storms of one to five fingers: each goes down on the drawing area,
    // moves on it or off the window, and lifts or is cancelled. (A finger
    // that goes down beside the window scrolls and zooms the page itself.)
    const int seed = qEnvironmentVariableIntValue("ORVANE_TOUCH_SEED");
    std::mt19937 random(seed ? seed : 27);
    auto anywhere = [&]() -> QPointF {
        switch (random() % 4) {
        case 0: return outside + QPointF(int(random() % 40), int(random() % 200));
        case 1: return below + QPointF(int(random() % 300), int(random() % 20));
        default: return onPage(QPoint(int(random() % 834), int(random() % 626)));
        }
    };
    // A touch screen numbers the fingers down from 0, the lowest number free.
    auto freeId = [](const Fingers& down) {
        int id = 0;
        while (std::any_of(down.begin(), down.end(), [&](const auto& finger) { return finger.first == id; })) ++id;
        return id;
    };
    const int asked = qEnvironmentVariableIntValue("ORVANE_TOUCH_STORMS");
    const int storms = asked > 0 ? asked : 30;
    for (int storm = 0; storm < storms; ++storm) {
        Fingers down;
        const int most = 1 + int(random() % 5);
        for (int step = 0; step < 40; ++step) {
            const int action = int(random() % 6);
            if (down.isEmpty() || (action == 0 && down.size() < most)) {
                down.append({freeId(down), onPage(QPoint(int(random() % 834), int(random() % 626)))});
                browser->touchFingers(QStringLiteral("touchStart"), down);
            } else if (action <= 3) {
                for (auto& finger : down)
                    if (random() % 2) finger.second = anywhere();
                browser->touchFingers(QStringLiteral("touchMove"), down);
            } else if (action == 4) {
                const auto lifted = down.takeAt(qsizetype(random() % down.size()));
                browser->touchFingers(QStringLiteral("touchEnd"), Fingers{lifted});
            } else {
                browser->touchFingers(QStringLiteral("touchCancel"), Fingers{});
                down.clear();
            }
        }
        if (!down.isEmpty()) browser->touchFingers(QStringLiteral("touchEnd"), Fingers{});
        ASSERT_TRUE(Answers(*browser)) << "the page froze in storm " << storm;
    }

    DesktopWindow desktop;
    const QList<QPoint> path = Path({600, 500}, {700, 420});  // vertex Ｃ
    desktop.drag(path);
    press(Input::Mouse, desktop.form.Command1);
    drag(Input::Mouse, path);
    ExpectSameWindow(shown(), desktop, "after the storms, a reset and a drag");
}

// The ratio of device pixels to the page's pixels changes mid-lesson (a
// zoom, a move to another screen): the window is drawn anew, as a fresh
// start at that ratio draws it, and again when the ratio comes back.
TEST_F(Page, AChangeOfThePixelRatioDrawsTheWholeWindowAnew)
{
    auto setRatio = [&](double ratio) {
        useTestViewport(ratio);
        QTest::qWait(300);
    };
    struct RatioBack {
        ~RatioBack() { useTestViewport(); }
    } ratioBack;
    const QList<QPoint> first = Path({600, 500}, {650, 460}), second = Path({650, 460}, {700, 420});

    // A fresh start at ratio 2, the two drags there.
    setRatio(2);
    browser->call(QStringLiteral("Page.reload"));
    ASSERT_TRUE(waitForWindow(60000, 2));
    drag(Input::Mouse, first);
    drag(Input::Mouse, second);
    QTest::qWait(100);
    const QImage fresh = shownAt(2);
    ASSERT_EQ(fresh.size(), QSize(2 * Form1::kClientWidth, 2 * Form1::kClientHeight));

    // The lesson begun at ratio 1, the ratio changed between the drags.
    setRatio(1);
    browser->call(QStringLiteral("Page.reload"));
    ASSERT_TRUE(waitForWindow());
    drag(Input::Mouse, first);
    setRatio(2);
    drag(Input::Mouse, second);
    QTest::qWait(100);
    const QImage changed = shownAt(2);
    ASSERT_EQ(changed.size(), fresh.size());
    int different = 0;
    QRect where;
    for (int y = 0; y < fresh.height(); ++y)
        for (int x = 0; x < fresh.width(); ++x)
            if (changed.pixel(x, y) != fresh.pixel(x, y)) {
                ++different;
                where |= QRect(x, y, 1, 1);
            }
    if (different) {
        QImage mask = fresh.copy();
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x)
                if (changed.pixel(x, y) != fresh.pixel(x, y)) mask.setPixel(x, y, 0xFFFF00FF);
        mask.save(QDir::tempPath() + QStringLiteral("/orvane-page-ratio-differences.png"));
        changed.save(QDir::tempPath() + QStringLiteral("/orvane-page-ratio-changed.png"));
        fresh.save(QDir::tempPath() + QStringLiteral("/orvane-page-ratio-fresh.png"));
    }
    EXPECT_EQ(different, 0) << "device pixels that differ from a fresh start at ratio 2, within (" << where.x() << ", "
                            << where.y() << ") " << where.width() << " x " << where.height();

    // Back at ratio 1 the window is the desktop's again, after one more drag.
    setRatio(1);
    DesktopWindow desktop;
    const QList<QPoint> third = Path({700, 420}, {720, 380});
    desktop.drag(first);
    desktop.drag(second);
    desktop.drag(third);
    drag(Input::Mouse, third);
    ExpectSameWindow(shown(), desktop, "back at ratio 1");
}

// A start that went well says nothing of a failed one, then or later.
TEST_F(Page, SaysNothingOfAFailedStartOnceTheWindowStands)
{
    ConsoleSaid(*browser);
    browser->call(QStringLiteral("Page.reload"));
    ASSERT_TRUE(waitForWindow());
    QTest::qWait(3000);
    const QStringList said = ConsoleSaid(*browser);
    for (const QString& text : said) EXPECT_FALSE(text.contains(QStringLiteral("起動"))) << qPrintable(text);
    EXPECT_TRUE(Answers(*browser));
    DesktopWindow desktop;
    ExpectSameWindow(shown(), desktop, "3 s after the start");
}

// A file of the page that stops arriving, or arrives cut, is told in the
// page's note, and the pupil is asked to load the page again; a font that
// cannot be read is told as such, never drawn as empty boxes.
TEST_F(Page, ADownloadThatStallsOrArrivesCutIsTold)
{
    const QString notLoaded = QStringLiteral("Orvane を読み込めませんでした。通信が途中で止まったおそれがあります。\n"
                                             "ページを読み込み直してください。");
    const QString fontBroken = QStringLiteral("Orvane を起動できません。文字の形のファイル（フォント）が壊れています。\n"
                                              "ページを読み込み直してください。");
    struct Case {
        const char* file;
        const char* fault;
        QString told;
    };
    const Case cases[] = {
        {"orvane.wasm.gz", "stall", notLoaded},          {"orvane.wasm.gz", "drop", notLoaded},
        {"orvane.wasm.gz", "cut", notLoaded},            {"orvane.js", "stall", notLoaded},
        {"fonts/window-gothic.ttf", "stall", notLoaded}, {"fonts/window-gothic.ttf", "drop", notLoaded},
        {"fonts/window-gothic.ttf", "cut", fontBroken},  {"fonts/letters.ttf", "cut", fontBroken},
    };
    // The page's patience shortened from 20 s.
    const QJsonObject patience = browser->call(QStringLiteral("Page.addScriptToEvaluateOnNewDocument"),
                                               {{QStringLiteral("source"), QStringLiteral("window.orvaneLoadPatienceMs = 2000;")}});
    struct PatienceBack {
        DevToolsBrowser* browser;
        QString id;
        ~PatienceBack()
        {
            browser->call(QStringLiteral("Page.removeScriptToEvaluateOnNewDocument"), {{QStringLiteral("identifier"), id}});
        }
    } patienceBack{browser, patience[QStringLiteral("identifier")].toString()};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.fault);
        PageServer faulty({qEnvironmentVariable("ORVANE_FAULTY_PAGE_SERVER"), *folder, QString::fromLatin1(c.file),
                           QString::fromLatin1(c.fault)});
        ASSERT_NE(faulty.port(), 0) << "the faulty server did not start";
        browser->call(QStringLiteral("Page.navigate"),
                      {{QStringLiteral("url"), QStringLiteral("http://127.0.0.1:%1/").arg(faulty.port())}});
        QString note;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000 && note != c.told) {
            QTest::qWait(200);
            note = browser->evaluate(QStringLiteral("(() => { const n = document.getElementById('note');"
                                                    " return n && !n.hidden ? n.innerText : ''; })()"))
                       .toString();
        }
        EXPECT_EQ(note.toStdString(), c.told.toStdString());
        EXPECT_EQ(CountColour(shown(), kHeading, kHeadingBackground), 0) << "the window is shown";
        browser->screenshot(QRect(origin, QSize(Form1::kClientWidth, Form1::kClientHeight)))
            .save(QDir::tempPath() + QStringLiteral("/orvane-page-%1-%2.png")
                                         .arg(QString::fromLatin1(c.file).section(QLatin1Char('/'), -1), QString::fromLatin1(c.fault)));
    }
}

INSTANTIATE_TEST_SUITE_P(PointerTouchAndPen, PageInput, testing::Values(Input::Mouse, Input::Touch, Input::Pen),
                         [](const testing::TestParamInfo<Input>& info) {
                             return info.param == Input::Touch ? "Touch" : info.param == Input::Pen ? "Pen" : "Pointer";
                         });

}  // namespace

// Where the window stands in the page: the page's box for it and, as the
// program places it there, the largest scale in hundredths at which the
// layout fits in the box, the layout in the middle of the window that fills
// the box; in CSS pixels. The window's size in the layout's pixels is the
// box's at the scale, rounded as the toolkit rounds it: to the nearest, or,
// where it takes the box's edges outward, up.
struct PageFit {
    QRectF box;
    double scale = 1;
    QPointF origin;

    explicit PageFit(const QRectF& pageBox, bool roundedUp = false) : box(pageBox)
    {
        scale = std::floor(std::min(box.width() / Form1::kClientWidth, box.height() / Form1::kClientHeight) * 100) / 100;
        auto rounded = [roundedUp](double v) { return roundedUp ? int(std::ceil(v - 1e-9)) : qRound(v); };
        const int width = rounded(box.width() / scale), height = rounded(box.height() / scale);
        origin = box.topLeft() + QPointF((width - Form1::kClientWidth) / 2, (height - Form1::kClientHeight) / 2) * scale;
    }
    QRectF layout() const { return {origin, QSizeF(Form1::kClientWidth, Form1::kClientHeight) * scale}; }
    // The middle of a pixel of the drawing area.
    QPointF onPage(QPoint inArea) const { return origin + (QPointF(inArea + kDrawingArea.topLeft()) + QPointF(0.5, 0.5)) * scale; }
};

QRectF RectOf(const QJsonValue& rect)
{
    return {rect[0].toDouble(), rect[1].toDouble(), rect[2].toDouble(), rect[3].toDouble()};
}

// How much of the window the page shows as the window at a scale of 1
// shown at the fit's scale would be: each device pixel the colour of the
// layout's pixel that holds its centre, as the window draws at a scale.
// The part of the drawing area's pixels and of all the layout's that match.
struct Likeness {
    double drawingArea = 0, layout = 0;
};
Likeness LikenessOf(const QImage& view, double ratio, const PageFit& fit, const QImage& reference)
{
    const double perDevice = 1 / (fit.scale * ratio);
    const QRect device = QRectF(fit.layout().topLeft() * ratio, fit.layout().size() * ratio).toAlignedRect();
    int area = 0, areaSame = 0, all = 0, allSame = 0;
    for (int y = device.top() + 2; y < device.bottom() - 1; ++y)
        for (int x = device.left() + 2; x < device.right() - 1; ++x) {
            if (!view.rect().contains(x, y)) continue;
            const QPoint at(int(std::floor((x + 0.5 - fit.origin.x() * ratio) * perDevice)),
                            int(std::floor((y + 0.5 - fit.origin.y() * ratio) * perDevice)));
            if (!reference.rect().contains(at)) continue;
            const bool same = Rgb(view, x, y) == Rgb(reference, at.x(), at.y());
            ++all;
            allSame += same;
            if (kDrawingArea.adjusted(1, 1, -1, -1).contains(at)) {
                ++area;
                areaSame += same;
            }
        }
    return {area ? double(areaSame) / area : 0, all ? double(allSame) / all : 0};
}

class PageFitting : public Page {
protected:
    void TearDown() override { useTestViewport(); }

    static void setViewport(QSize size, double ratio, bool mobile, QSize screen = {})
    {
        if (screen.isEmpty()) screen = size;
        browser->call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
                      {{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()},
                       {QStringLiteral("deviceScaleFactor"), ratio}, {QStringLiteral("mobile"), mobile},
                       {QStringLiteral("screenWidth"), screen.width()}, {QStringLiteral("screenHeight"), screen.height()}});
    }
    static QJsonValue pageFacts()
    {
        return browser->evaluate(QStringLiteral(
            "(() => { const r = (e) => { const b = e.getBoundingClientRect(); return [b.x, b.y, b.width, b.height]; };"
            " const d = document.documentElement;"
            " return { viewport: [0, 0, d.clientWidth, d.clientHeight], box: r(document.getElementById('screen')),"
            " button: r(document.getElementById('fill')), caption: document.getElementById('fill').textContent,"
            " scrolls: d.scrollWidth > d.clientWidth || d.scrollHeight > d.clientHeight,"
            " filling: document.fullscreenElement === d }; })()"));
    }
    // Waits until the window stands at the fit of the page's box, its
    // drawing area as the reference's; the fit it stands at.
    static std::optional<PageFit> waitForFit(double ratio, const QImage& reference, Likeness& likeness)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000) {
            QTest::qWait(200);
            const QRectF box = RectOf(pageFacts()[QStringLiteral("box")]);
            const QImage view = browser->view();
            for (bool roundedUp : {false, true}) {
                const PageFit fit(box, roundedUp);
                likeness = LikenessOf(view, ratio, fit, reference);
                if (likeness.drawingArea > 0.98) return fit;
            }
        }
        return std::nullopt;
    }
    // The page and its window as they stand: wholly in view, not scrolled,
    // the button beside the window; the drawing area and the whole layout
    // shown as the reference at the fit's scale.
    static std::optional<PageFit> expectFitted(const char* when, double ratio, const QImage& reference)
    {
        Likeness likeness;
        const std::optional<PageFit> fit = waitForFit(ratio, reference, likeness);
        const QJsonValue facts = pageFacts();
        const QRectF viewport = RectOf(facts[QStringLiteral("viewport")]);
        EXPECT_TRUE(fit) << when << ": the drawing area matches the reference by " << likeness.drawingArea;
        if (!fit) {
            browser->view().save(QDir::tempPath() + QStringLiteral("/orvane-page-fit.png"));
            return fit;
        }
        std::printf("%s: the window at %.2f in a box of %.0f x %.0f; drawing area %.4f, layout %.4f alike\n", when,
                    fit->scale, fit->box.width(), fit->box.height(), likeness.drawingArea, likeness.layout);
        EXPECT_FALSE(facts[QStringLiteral("scrolls")].toBool()) << when;
        EXPECT_TRUE(viewport.adjusted(-0.01, -0.01, 0.01, 0.01).contains(fit->layout())) << when;
        EXPECT_FALSE(RectOf(facts[QStringLiteral("button")]).intersects(fit->layout())) << when << ": the button covers the window";
        // The largest that fits: a hundredth more would not.
        EXPECT_TRUE(fit->box.width() < Form1::kClientWidth * (fit->scale + 0.01) ||
                    fit->box.height() < Form1::kClientHeight * (fit->scale + 0.01)) << when;
        // Captions and buttons drawn at another scale differ in their
        // anti-aliased edges; a window cut, shifted or at another scale
        // differs nearly everywhere.
        EXPECT_GT(likeness.layout, 0.9) << when;
        return fit;
    }
    static void dragAt(const PageFit& fit, const QList<QPoint>& path)
    {
        browser->mouse(QStringLiteral("mouseMoved"), fit.onPage(path.first()), 0);
        browser->mouse(QStringLiteral("mousePressed"), fit.onPage(path.first()), 1);
        for (qsizetype i = 1; i < path.size(); ++i) browser->mouse(QStringLiteral("mouseMoved"), fit.onPage(path[i]), 1);
        browser->mouse(QStringLiteral("mouseReleased"), fit.onPage(path.last()), 0);
    }
};

// A Chromebook's tab, the same at 125 % zoom, an iPad upright and on its
// side, a large desktop window: the window fits each at the largest scale,
// sharp, and follows the viewport from one to the next; a drag at the
// scale takes the vertex under the pointer to where the pointer lets go.
TEST_F(PageFitting, TheWindowFitsTheViewportAndADragThereMovesTheVertexUnderThePointer)
{
    struct Viewport {
        const char* name;
        QSize size;
        double ratio;
        bool mobile;
    };
    const Viewport viewports[] = {
        {"Chromebook tab", {1366, 640}, 1, false},
        {"Chromebook tab at 125 %", {1093, 534}, 1.25, false},
        {"iPad upright", {810, 1080}, 2, true},
        {"iPad on its side", {1024, 768}, 2, true},
        {"desktop window", {1920, 1040}, 1, false},
    };
    DesktopWindow desktop;
    QPoint vertexC(600, 500);
    for (const Viewport& viewport : viewports) {
        setViewport(viewport.size, viewport.ratio, viewport.mobile);
        const std::optional<PageFit> fit = expectFitted(viewport.name, viewport.ratio, desktop.image());
        if (!fit) continue;
        // Ｃ goes back and forth between two places.
        const QPoint to = vertexC == QPoint(600, 500) ? QPoint(420, 300) : QPoint(600, 500);
        const QImage before = desktop.image();
        dragAt(*fit, Path(vertexC, to));
        desktop.drag(Path(vertexC, to));
        vertexC = to;
        Likeness likeness;
        ASSERT_TRUE(waitForFit(viewport.ratio, desktop.image(), likeness))
            << viewport.name << ": after the drag the drawing area matches the desktop's by " << likeness.drawingArea
            << " (before it by " << LikenessOf(browser->view(), viewport.ratio, *fit, before).drawingArea << ")";
        // Ｃ's sides meet under where the pointer let go.
        const QImage view = browser->view();
        const QPointF under = fit->onPage(to) * viewport.ratio;
        int black = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) black += Rgb(view, int(under.x()) + dx, int(under.y()) + dy) == 0;
        EXPECT_GT(black, 0) << viewport.name << ": no side under the pointer";
    }
}

// The page's button, and F11 in the window, fill the screen through the
// browser's full-screen mode, at the largest scale that fits the screen;
// the button again, and F11 again, return to the fit of the tab. The
// lesson goes on across the switches.
TEST_F(PageFitting, FullScreenFillsTheScreenAndLeavingItReturnsToTheTab)
{
    const QSize tab(1366, 640), screen(1920, 1080);
    setViewport(tab, 1, false, screen);
    DesktopWindow desktop;
    ASSERT_TRUE(expectFitted("in the tab", 1, desktop.image()));
    const QJsonValue facts = pageFacts();
    EXPECT_EQ(facts[QStringLiteral("caption")].toString(), QStringLiteral("全画面"));
    auto clickButton = [&] {
        const QRectF button = RectOf(pageFacts()[QStringLiteral("button")]);
        ASSERT_FALSE(button.isEmpty()) << "no full-screen button";
        browser->mouse(QStringLiteral("mouseMoved"), button.center(), 0);
        browser->mouse(QStringLiteral("mousePressed"), button.center(), 1);
        browser->mouse(QStringLiteral("mouseReleased"), button.center(), 0);
    };
    auto waitFilling = [&](bool filling) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000 && pageFacts()[QStringLiteral("filling")].toBool() != filling) QTest::qWait(50);
        return pageFacts()[QStringLiteral("filling")].toBool() == filling;
    };
    // The browser gives a page in full screen the screen's size.
    auto fillsScreen = [&](const char* when) {
        ASSERT_TRUE(waitFilling(true)) << when << ": the document is not in full screen";
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000 && pageFacts()[QStringLiteral("caption")].toString() != QStringLiteral("全画面を終了"))
            QTest::qWait(50);
        EXPECT_EQ(pageFacts()[QStringLiteral("caption")].toString(), QStringLiteral("全画面を終了"));
        setViewport(screen, 1, false, screen);
        const std::optional<PageFit> fit = expectFitted(when, 1, desktop.image());
        ASSERT_TRUE(fit);
        EXPECT_DOUBLE_EQ(fit->scale, 1.57) << when;
        // The lesson goes on in full screen: Ｃ dragged there.
        const QList<QPoint> path = Path({600, 500}, {560, 330});
        dragAt(*fit, path);
        desktop.drag(path);
        Likeness likeness;
        EXPECT_TRUE(waitForFit(1, desktop.image(), likeness)) << when << ": the drag in full screen";
        dragAt(*fit, Path({560, 330}, {600, 500}));
        desktop.drag(Path({560, 330}, {600, 500}));
    };
    auto backInTheTab = [&](const char* when) {
        ASSERT_TRUE(waitFilling(false)) << when << ": the document is still in full screen";
        setViewport(tab, 1, false, screen);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000 && pageFacts()[QStringLiteral("caption")].toString() != QStringLiteral("全画面"))
            QTest::qWait(50);
        EXPECT_EQ(pageFacts()[QStringLiteral("caption")].toString(), QStringLiteral("全画面"));
        const std::optional<PageFit> fit = expectFitted(when, 1, desktop.image());
        ASSERT_TRUE(fit);
        EXPECT_DOUBLE_EQ(fit->scale, 0.93) << when;
    };

    clickButton();
    fillsScreen("filled by the button");
    clickButton();
    backInTheTab("left by the button");

    browser->mouse(QStringLiteral("mousePressed"), PageFit(RectOf(pageFacts()[QStringLiteral("box")])).onPage({5, 5}), 1);
    browser->mouse(QStringLiteral("mouseReleased"), PageFit(RectOf(pageFacts()[QStringLiteral("box")])).onPage({5, 5}), 0);
    browser->key(QStringLiteral("F11"), 122);
    fillsScreen("filled by F11");
    browser->key(QStringLiteral("F11"), 122);
    backInTheTab("left by F11");
}
