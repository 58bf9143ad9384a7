// The program started where it cannot run: without a screen, or with too
// little memory. It says why in plain words and ends with status 1.
#include "program_window.h"

#include <QProcessEnvironment>

namespace {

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
// Under every limit on its memory in a range, in steps of 1 MiB, the
// program either opens its window or says that memory is short and ends
// with status 1: it never crashes (not even into the handler that tells a
// crash), aborts or hangs. Below some limit the system cannot even load the
// program's libraries; those limits say nothing about the program.
TEST(UnderAMemoryLimit, TheProgramStartsOrSaysWhyNot)
{
    int toldShort = 0, started = 0;
    for (int mebibytes = 80; mebibytes <= 170; ++mebibytes) {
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
        EXPECT_TRUE(told.contains(QStringLiteral("メモリーが足りません。"))) << mebibytes << " MiB: " << told.toStdString();
        ++toldShort;
    }
    // The range covers both sides of the limit the program needs.
    EXPECT_GT(toldShort, 0);
    EXPECT_GT(started, 0);
}
#endif

}  // namespace
