#pragma once

// The program started as its own process, as a pupil starts it, and its
// window found on the X server by its title. ORVANE_PROGRAM names what to
// start: the program, or a script that starts the Windows program in Wine.
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

inline constexpr const char* kTitle = "Orvane (by Tellimo)";

struct FoundWindow {
    QRect client;          // the window's client area on the screen
    unsigned long id = 0;  // its X window
};

// The program's window once it is mapped; none if the program ends first.
inline FoundWindow FindProgramWindow(const QProcess* program = nullptr)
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
        if (out.contains(QStringLiteral("IsViewable"))) {
            const QString id = QRegularExpression(QStringLiteral("Window id: (0x[0-9a-f]+)")).match(out).captured(1);
            return {QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                          number("Height")),
                    id.toULong(nullptr, 16)};
        }
        QTest::qWait(50);
    }
    return {};
}

inline QRect FindWindow(const QProcess* program = nullptr)
{
    return FindProgramWindow(program).client;
}

class ProgramWindow : public testing::Test {
protected:
    void SetUp() override { start(QProcessEnvironment::systemEnvironment()); }
    void TearDown() override
    {
        program.kill();
        program.waitForFinished(5000);
    }

    void start(const QProcessEnvironment& environment)
    {
        program.setProgram(qEnvironmentVariable("ORVANE_PROGRAM"));
        program.setProcessEnvironment(environment);
        program.start();
        ASSERT_TRUE(program.waitForStarted(5000));
        const FoundWindow found = FindProgramWindow();
        client = found.client;
        id = found.id;
        ASSERT_FALSE(client.isNull()) << "no window titled " << kTitle;
        // Wait for the first paint: the drawing area turns white.
        for (int tries = 0; tries < 100 && pixel(735, 175) != 0xFFFFFFFF; ++tries) QTest::qWait(50);
    }

    QRgb pixel(int x, int y) { return grab().pixel(x, y); }
    QImage grab()
    {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, client.x(), client.y(), client.width(), client.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Screen position of a point of the client area.
    QPoint onScreen(QPoint window) const { return client.topLeft() + window; }

    QProcess program;
    QRect client;
    unsigned long id = 0;
};
