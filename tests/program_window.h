#pragma once

// The program started as its own process, as a pupil starts it, and its
// window found on the X server by its title. ORVANE_PROGRAM names what to
// start: the program, or a script that starts the Windows program in Wine.
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

inline constexpr const char* kTitle = "Orvane (by Tellimo)";

// The window's client area on the screen, once it is mapped.
inline QRect FindWindow(const QProcess* program = nullptr)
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
