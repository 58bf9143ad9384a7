// The program itself, started as a pupil starts it, seen on an X server.
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr const char* kTitle = "Orvane (by Tellimo)";

// The window's client area on the screen, once it is mapped; none if the
// program ends first.
QRect FindWindow(const QProcess* program = nullptr)
{
    for (int tries = 0; tries < 200; ++tries) {
        if (program && program->state() == QProcess::NotRunning) return {};
        QProcess info;
        info.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), QString::fromUtf8(kTitle)});
        info.waitForFinished(5000);
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        auto number = [&](const char* key) {
            const auto m = QRegularExpression(QString::fromUtf8(key) + QStringLiteral(":\\s+(-?\\d+)")).match(out);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        if (out.contains(QStringLiteral("IsViewable")))
            return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                         number("Height"));
        QTest::qWait(50);
    }
    return {};
}

class ProgramWindow : public testing::Test {
protected:
    void SetUp() override
    {
        program.setProgram(qEnvironmentVariable("ORVANE_PROGRAM"));
        program.start();
        ASSERT_TRUE(program.waitForStarted(5000));
        client = FindWindow();
        ASSERT_FALSE(client.isNull()) << "no window titled " << kTitle;
        // Wait for the first paint: the drawing area turns white.
        for (int tries = 0; tries < 100 && pixel(735, 175) != 0xFFFFFFFF; ++tries) QTest::qWait(50);
    }
    void TearDown() override
    {
        program.kill();
        program.waitForFinished(5000);
    }
    QRgb pixel(int x, int y) { return grab().pixel(x, y); }
    QImage grab()
    {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, client.x(), client.y(), client.width(), client.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    QProcess program;
    QRect client;
};

TEST_F(ProgramWindow, OpensWithTheLayoutOfItsControls)
{
    EXPECT_EQ(client.size(), QSize(1024, 687));
    const QImage shot = grab();
    struct Expected { const char* what; QPoint at; QRgb colour; };
    const Expected expected[] = {
        {"window background", {860, 60}, 0xFFC0FFC0},
        {"window background", {1015, 682}, 0xFFC0FFC0},
        {"check box background", {926, 106}, 0xFFC0FFC0},
        {"option button background", {636, 10}, 0xFFC0FFC0},
        {"frame, outer dark edge", {8, 48}, 0xFF808080},
        {"frame, inner dark edge", {9, 49}, 0xFF404040},
        {"frame, outer light edge", {845, 677}, 0xFFFFFFFF},
        {"frame, inner light edge", {844, 676}, 0xFFC0C0C0},
        {"drawing area", {735, 175}, 0xFFFFFFFF},
        {"grid line y = 100", {735, 150}, 0xFFC0C0C0},
        {"grid line x = 700", {710, 175}, 0xFFC0C0C0},
        {"sector at A", {458, 260}, 0xFFFF0000},
        {"sector at B", {169, 546}, 0xFF00FFFF},
        {"sector at C", {602, 545}, 0xFF00FF00},
        {"side BC", {400, 550}, 0xFF000000},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(shot.pixel(e.at), e.colour) << e.what << " at " << e.at.x() << ", " << e.at.y();
    // The heading: bright green letters on dark green.
    int dark = 0, bright = 0;
    for (int y = 8; y < 37; ++y)
        for (int x = 8; x < 188; ++x) {
            dark += shot.pixel(x, y) == 0xFF008000;
            bright += shot.pixel(x, y) == 0xFF00FF00;
        }
    EXPECT_GT(dark, 1000);
    EXPECT_GT(bright, 200);
}

struct NoScreenCase {
    const char* name;
    const char* display;  // nullptr: none named
};

void PrintTo(const NoScreenCase& c, std::ostream* os) { *os << c.name; }

class WithoutAScreen : public testing::TestWithParam<NoScreenCase> {};

TEST_P(WithoutAScreen, SaysSoAndEndsWithStatusOne)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    if (GetParam().display) environment.insert(QStringLiteral("DISPLAY"), GetParam().display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(qEnvironmentVariable("ORVANE_PROGRAM"));
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardError())
                    .contains(QStringLiteral("画面（ディスプレイ）に接続できませんでした。")));
}

INSTANTIATE_TEST_SUITE_P(Screens, WithoutAScreen, testing::Values(
    NoScreenCase{"NoneNamed", nullptr},
    NoScreenCase{"NamedButAbsent", ":4711"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef __SANITIZE_ADDRESS__
// Under a range of limits on its memory the program either opens its
// window or says that memory is short and ends with status 1: it never
// crashes, aborts or hangs. Below some limit the system cannot even load
// the program's libraries; those limits say nothing about the program.
TEST(UnderAMemoryLimit, TheProgramStartsOrSaysWhyNot)
{
    int toldShort = 0, started = 0;
    for (int mebibytes = 80; mebibytes <= 160; mebibytes += 5) {
        QProcess program;
        program.start(QStringLiteral("prlimit"), {QStringLiteral("--as=%1").arg(mebibytes * 1024 * 1024),
                                                   qEnvironmentVariable("ORVANE_PROGRAM")});
        ASSERT_TRUE(program.waitForStarted(5000));
        const bool opened = !FindWindow(&program).isNull();
        if (opened) {
            ++started;
            program.kill();
        }
        ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(15000))
            << mebibytes << " MiB: neither a window nor an end";
        if (opened) continue;
        const QString told = QString::fromUtf8(program.readAllStandardError());
        if (told.contains(QStringLiteral("error while loading shared libraries"))
            || told.contains(QStringLiteral("libgomp: Out of memory")))
            continue;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << mebibytes << " MiB";
        EXPECT_EQ(program.exitCode(), 1) << mebibytes << " MiB: " << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("メモリーが足り"))) << mebibytes << " MiB: " << told.toStdString();
        ++toldShort;
    }
    // The range covers both sides of the limit the program needs.
    EXPECT_GT(toldShort, 0);
    EXPECT_GT(started, 0);
}
#endif

}  // namespace
