#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

// The program itself, started as a pupil starts it, and its window as the
// X server shows it.
class ProgramWindow : public testing::Test {
protected:
    static constexpr const char* kTitle = "Orvane (by Tellimo)";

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
        findWindow();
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
    QRect client;         // the window's client area on the screen, once it is mapped
    unsigned long id = 0;  // its X window

private:
    void findWindow()
    {
        for (int tries = 0; tries < 200; ++tries) {
            QProcess info;
            info.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), QString::fromUtf8(kTitle)});
            info.waitForFinished(5000);
            const QString out = QString::fromUtf8(info.readAllStandardOutput());
            auto number = [&](const char* key) {
                const auto m = QRegularExpression(QString::fromUtf8(key) + QStringLiteral(":\\s+(-?\\d+)")).match(out);
                return m.hasMatch() ? m.captured(1).toInt() : -1;
            };
            if (out.contains(QStringLiteral("IsViewable"))) {
                client = QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                               number("Height"));
                id = QRegularExpression(QStringLiteral("Window id: (0x[0-9a-f]+)")).match(out).captured(1).toULong(nullptr, 16);
                return;
            }
            QTest::qWait(50);
        }
    }
};
