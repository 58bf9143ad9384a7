// The program as a screen reader meets it: started on an X server with the
// accessibility bus of a private session, driven by the server's own
// keyboard and pointer, and read through the bus by a client of its own
// (atspi_client.py), as a screen reader reads it; what it shows is read
// from the screen's pixels.
#include "program_window.h"
#include "real_keyboard.h"
#include "real_pointer.h"

#include "drawing/palette16.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>

#include <X11/keysym.h>

#include <functional>
#include <set>

namespace {

// The drawing area's inner top-left corner in the window.
constexpr QPoint kArea{10, 50};

class ScreenReader : public ProgramWindow {
protected:
    void SetUp() override
    {
        // The client first: it starts the accessibility bus, and the
        // program finds it there when it starts.
        client.start(QStringLiteral("/usr/bin/python3"),
                     {qEnvironmentVariable("ORVANE_ATSPI_CLIENT"), QString::fromUtf8(kTitle)});
        ASSERT_TRUE(client.waitForStarted(5000));
        ASSERT_EQ(readLine(), "ready") << client.readAllStandardError().toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        start(environment);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitFor([&] { return !ask("objects").toArray().isEmpty(); })) << "the window is not on the bus";
        keyboard.focus(id);
        ASSERT_TRUE(waitFor([&] { return !focused().isEmpty(); })) << "nothing has the focus";
        ask("events");
    }
    void TearDown() override
    {
        ProgramWindow::TearDown();
        client.closeWriteChannel();
        if (!client.waitForFinished(5000)) client.kill();
    }

    QString readLine()
    {
        while (!client.canReadLine())
            if (!client.waitForReadyRead(10000)) return {};
        return QString::fromUtf8(client.readLine()).trimmed();
    }
    QJsonValue ask(const char* question)
    {
        client.write(QByteArray(question) + '\n');
        return QJsonDocument::fromJson(("[" + readLine() + "]").toUtf8()).array().at(0);
    }
    QJsonObject focused() { return ask("focused").toObject(); }
    QJsonObject object(const QString& role, const QString& name)
    {
        for (const QJsonValue o : ask("objects").toArray())
            if (o[QStringLiteral("role")] == role && o[QStringLiteral("name")] == name) return o.toObject();
        return {};
    }
    static bool has(const QJsonObject& o, const char* state)
    {
        return o[QStringLiteral("states")].toArray().contains(QString::fromUtf8(state));
    }
    // The program answers in its own time; ten seconds is more than enough.
    bool waitFor(const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < 10000; waited += 20) {
            if (condition()) return true;
            QTest::qWait(20);
        }
        return condition();
    }
    // The events recorded until those of the last pause of changes have
    // come: the drawing area tells its description a quarter second after
    // the changes stop.
    QJsonArray eventsAfterAPause()
    {
        QTest::qWait(1000);
        return ask("events").toArray();
    }
    static int count(const QJsonArray& events, const char* type, const char* name)
    {
        int n = 0;
        for (const QJsonValue e : events)
            n += e[QStringLiteral("type")] == QString::fromUtf8(type) && e[QStringLiteral("name")] == QString::fromUtf8(name);
        return n;
    }

    void click(QPoint window)
    {
        pointer.moveTo(onScreen(window));
        QTest::qWait(50);
        pointer.press();
        pointer.release();
    }
    // Tab until the drawing area has the focus.
    bool tabToTheDrawingArea()
    {
        for (int i = 0; i < 40; ++i) {
            const QJsonObject now = focused();
            if (now[QStringLiteral("role")] == "canvas") return now[QStringLiteral("name")] == "作図エリア";
            keyboard.tap(XK_Tab);
            waitFor([&] { return focused() != now; });
        }
        return false;
    }
    QString description() { return focused()[QStringLiteral("description")].toString(); }
    bool hears(const char* text)
    {
        return waitFor([&] { return description() == QString::fromUtf8(text); });
    }
    QRgb areaPixel(QImage& shot, int x, int y) { return shot.pixel(kArea + QPoint(x, y)); }

    QProcess client;
    RealKeyboard keyboard;
    RealPointer pointer;
};

TEST_F(ScreenReader, TabReachesTheDrawingAreaAndTheKeysMoveBSeenAndHeard)
{
    click({872 + 7, 104 + 12});  // "angle"
    click({952 + 7, 104 + 12});  // "ANGLE"
    ASSERT_TRUE(waitFor([&] { return has(object("check box", "合計を表示（ANGLE）"), "checked"); }));
    ASSERT_TRUE(tabToTheDrawingArea());
    QImage before = grab();
    ASSERT_EQ(areaPixel(before, 159, 496), Palette16[11]);  // B's sector
    ASSERT_EQ(areaPixel(before, 165, 500), Palette16[kBlack]);  // side BC
    keyboard.tap(XK_2);
    for (int i = 0; i < 4; ++i) keyboard.tap(XK_Right, true);
    EXPECT_TRUE(hears("頂点Ｂを選択中（横 190、縦 500）。角Ａ 67度、角Ｂ 49度、角Ｃ 64度、合計 180度")) << description().toStdString();

    // The sector went 40 px to the right with B, once the screen shows it.
    QImage after;
    EXPECT_TRUE(waitFor([&] { after = grab(); return areaPixel(after, 199, 496) == Palette16[11]; }));
    EXPECT_NE(areaPixel(after, 159, 496), Palette16[11]);
    EXPECT_NE(areaPixel(after, 165, 500), Palette16[kBlack]);
    EXPECT_EQ(areaPixel(after, 215, 500), Palette16[kBlack]);
    // The mark of the chosen vertex below B, where the canvas is white.
    const QRgb focusColour = QApplication::palette().color(QPalette::Highlight).rgb();
    EXPECT_EQ(areaPixel(after, 190, 514), focusColour);
    keyboard.tap(XK_Escape);
    EXPECT_TRUE(waitFor([&] { QImage now = grab(); return areaPixel(now, 190, 514) == 0xFFFFFFFF; }));
}

// A held key steps the vertex at every repeat; the reader is told once,
// when the vertex rests, and what it reads then is the last position.
TEST_F(ScreenReader, AHeldKeyIsToldOnceWhenItStops)
{
    ASSERT_TRUE(tabToTheDrawingArea());
    ask("events");
    keyboard.tap(XK_3);
    for (int i = 0; i < 30; ++i) keyboard.tap(XK_Left);
    EXPECT_TRUE(hears("頂点Ｃを選択中（横 570、縦 500）。角の大きさは非表示、合計は非表示")) << description().toStdString();
    const QJsonArray events = eventsAfterAPause();
    const int told = count(events, "object:property-change:accessible-description", "作図エリア");
    EXPECT_GE(told, 1);
    EXPECT_LE(told, 2) << "31 steps";
    // The event carries the text itself, as readers that speak the event's
    // text need; the last one told is the last position.
    QString carried;
    for (const QJsonValue e : events)
        if (e[QStringLiteral("type")] == "object:property-change:accessible-description") carried = e[QStringLiteral("text")].toString();
    EXPECT_EQ(carried.toStdString(), "頂点Ｃを選択中（横 570、縦 500）。角の大きさは非表示、合計は非表示");
}

// While "angle" and "ANGLE" are unticked the pupil guesses first: what the
// reader hears of the drawing area holds no value of the hidden group.
TEST_F(ScreenReader, HiddenReadoutsGiveNoValues)
{
    ASSERT_TRUE(tabToTheDrawingArea());
    keyboard.tap(XK_1);
    keyboard.tap(XK_Up);
    EXPECT_TRUE(hears("頂点Ａを選択中（横 450、縦 199）。角の大きさは非表示、合計は非表示")) << description().toStdString();
    click({952 + 7, 104 + 12});  // "ANGLE"
    ASSERT_TRUE(waitFor([&] { return has(object("check box", "合計を表示（ANGLE）"), "checked"); }));
    ASSERT_TRUE(tabToTheDrawingArea());
    EXPECT_TRUE(hears("頂点は選ばれていません。1、2、3 キーで選び、矢印キーで動かします。角の大きさは非表示、合計 180度"))
        << description().toStdString();
    for (const QJsonValue o : ask("objects").toArray()) {
        if (o[QStringLiteral("role")] != "label") continue;
        const QString name = o[QStringLiteral("name")].toString();
        if (has(o.toObject(), "showing")) continue;
        EXPECT_FALSE(name.contains(QRegularExpression(QStringLiteral("\\d")))) << "a hidden label reads " << name.toStdString();
    }
}

TEST_F(ScreenReader, NoTwoBoxesOrOptionsShareANameAndRolesSayWhatThingsAre)
{
    std::set<QString> boxes, options;
    int frames = 0, canvases = 0, letters = 0, degreeSigns = 0;
    for (const QJsonValue o : ask("objects").toArray()) {
        const QString role = o[QStringLiteral("role")].toString(), name = o[QStringLiteral("name")].toString();
        if (role == "check box") {
            EXPECT_TRUE(boxes.insert(name).second) << "twice: " << name.toStdString();
        }
        if (role == "radio button") {
            EXPECT_TRUE(options.insert(name).second) << "twice: " << name.toStdString();
        }
        frames += role == "frame" && name == kTitle;
        canvases += role == "canvas" && name == "作図エリア";
        letters += role == "label" && name.startsWith(QStringLiteral("文字"));
        degreeSigns += name == QStringLiteral("°");
    }
    EXPECT_EQ(letters, 9) << "the letters as texts of the drawing area";
    EXPECT_EQ(degreeSigns, 0);
    EXPECT_EQ(boxes.size(), 8u + 2 + 1 + 3 + 6 + 3) << "with メモ, 直線 and 方眼";
    EXPECT_EQ(options.size(), 12u + 5);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(canvases, 1);
    std::set<QString> all = boxes;
    all.insert(options.begin(), options.end());
    EXPECT_EQ(all.size(), boxes.size() + options.size()) << "a box and an option read alike";
}

// メモ is a check box to the reader: checked after a click, unchecked after
// the next, and the reader is told each time.
TEST_F(ScreenReader, TheMemoButtonReportsCheckedAfterAClickAndUncheckedAfterTheNext)
{
    const QPoint memo{544 + 28, 8 + 16};
    ASSERT_FALSE(has(object("check box", "メモ"), "checked"));
    click(memo);
    EXPECT_TRUE(waitFor([&] { return has(object("check box", "メモ"), "checked"); }));
    QJsonArray events = eventsAfterAPause();
    EXPECT_EQ(count(events, "object:state-changed:checked", "メモ"), 1);
    click(memo);
    EXPECT_TRUE(waitFor([&] { return !has(object("check box", "メモ"), "checked"); }));
    events = eventsAfterAPause();
    ASSERT_EQ(count(events, "object:state-changed:checked", "メモ"), 1);
    for (const QJsonValue e : events) {
        if (e[QStringLiteral("name")] == "メモ") {
            EXPECT_EQ(e[QStringLiteral("detail1")].toInt(), 0);
        }
    }
}

}  // namespace
