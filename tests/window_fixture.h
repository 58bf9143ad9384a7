#pragma once

#include "drawing/palette16.h"
#include "ui/form1.h"
#include "ui/view/overlay_focus_mark.h"
#include "ui/view/overlay_label.h"
#include "ui/view/overlay_line.h"
#include "ui/view/overlay_shape.h"
#include "ui/widgets/sunken_frame.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A drag-and-drop of a letter that ends over the area point `at`: the
// press on the letter starts it, and the drop comes to the area as the
// toolkit delivers it.
inline void DropLetter(Form1& form, int letter, QPoint at)
{
    QWindow* window = form.windowHandle();
    const QPoint grab = form.gamen->mapTo(&form, form.Label2(letter)->box().center().toPoint());
    QTest::mousePress(window, Qt::LeftButton, {}, grab);
    QTest::mouseRelease(window, Qt::LeftButton, {}, grab);
    QMimeData mime;
    mime.setData(DrawingArea::kDragFormat, form.gamen->dragData(QStringLiteral("Label2"), letter));
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form.gamen, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form.gamen, &move);
    QDropEvent drop(at, Qt::MoveAction, &mime, Qt::NoButton, {});
    QCoreApplication::sendEvent(form.gamen, &drop);
}

// A fresh window for every test, driven by mouse events sent to its native
// window: they travel the toolkit's whole dispatch (the pointer grab of a
// press included) to the control under the pointer.
class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<Form1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        window = form->windowHandle();
    }
    void TearDown() override
    {
        // Leave no button held for the next test.
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton})
            if (QGuiApplication::mouseButtons() & b) QTest::mouseRelease(window, b, {}, QPoint(1, 1));
    }

    Form1& f() { return *form; }

    // Window position of a point of the drawing area's inner area.
    QPoint at(int x, int y) const { return form->gamen->mapTo(form.get(), QPoint(x, y)); }

    void press(int x, int y, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(window, b, {}, at(x, y)); }
    void release(int x, int y, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(window, b, {}, at(x, y)); }
    void moveTo(int x, int y) { QTest::mouseMove(window, at(x, y)); }
    // A press, moves in steps of at most 5 px, and the release.
    void drag(QPoint from, QPoint to, Qt::MouseButton b = Qt::LeftButton)
    {
        press(from.x(), from.y(), b);
        const QPoint d = to - from;
        const int steps = std::max(1, std::max(std::abs(d.x()), std::abs(d.y())) / 5);
        for (int i = 1; i <= steps; ++i) moveTo(from.x() + d.x() * i / steps, from.y() + d.y() * i / steps);
        release(to.x(), to.y(), b);
    }

    // A click where a pupil clicks: on the control's indicator or centre.
    void click(QAbstractButton* control)
    {
        const bool indicator = qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
        const QPoint local = indicator ? QPoint(7, control->height() / 2) : control->rect().center();
        QTest::mouseClick(window, Qt::LeftButton, {}, control->mapTo(form.get(), local));
    }

    const QImage& canvas() const { return form->surface.image(); }
    QRgb canvasAt(int x, int y) const { return canvas().pixel(x, y); }

    // What the window shows now, as its backing store holds it after the
    // repaints that the events caused.
    QImage shown()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return window->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The same window painted afresh as a whole.
    QImage repaintedWhole() { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Fails, naming the first few pixels that differ, unless what is shown
    // is pixel for pixel what a whole repaint shows.
    static void ExpectSamePixels(const QImage& now, const QImage& whole, const char* when)
    {
        ASSERT_EQ(now.size(), whole.size()) << when;
        int differ = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (now.pixel(x, y) != whole.pixel(x, y) && ++differ <= 3)
                    ADD_FAILURE() << when << ": " << x << ", " << y << " shows " << std::hex << now.pixel(x, y)
                                  << " where a whole repaint shows " << whole.pixel(x, y);
        EXPECT_EQ(differ, 0) << when;
    }

    // The drawing area repaints only what changed. After each step of
    // drags, memo strokes and the eraser, a trail and a wipe, a straight
    // line, letters moved with their vertex and dropped, and steps by keys
    // with the mark of the chosen vertex, `expectSame` checks that what is
    // shown is what a whole repaint shows. The odd coordinates make
    // repainted boxes begin and end inside device pixels at a ratio of 1.5.
    void RepaintScenario(const std::function<void(const char* when)>& expectSame)
    {
        click(form->Command7);
        click(form->Check4(1));
        click(form->Check5(4));
        click(form->Check2(0));
        drag({150, 500}, {233, 427});
        expectSame("after a drag");
        click(form->Command3);
        drag({301, 299}, {503, 351});
        click(form->Option1(7));
        drag({401, 331}, {421, 299});
        click(form->Command3);
        expectSame("after memo strokes and the eraser");
        click(form->Check3);
        drag({600, 500}, {661, 563});
        expectSame("after a drag with nonClear");
        press(100, 100, Qt::RightButton);
        release(100, 100, Qt::RightButton);
        expectSame("after a right press");
        click(form->Check3);
        drag({233, 427}, {150, 500});
        expectSame("after a drag without nonClear");
        click(form->Command5);
        drag({101, 101}, {333, 207});
        click(form->Command5);
        expectSame("after a straight line");
        drag({450, 210}, {517, 263});
        drag({517, 263}, {450, 210});
        expectSame("after drags of A with its letter");
        for (const auto& [letter, to] : {std::pair{0, QPoint(301, 401)}, {7, QPoint(523, 157)}, {8, QPoint(137, 283)}}) {
            DropLetter(*form, letter, to);
            expectSame("after a letter drop");
        }
        // The mark shows only while the window and the area have the focus.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        press(701, 99);
        release(701, 99);
        QTest::keyClick(window, Qt::Key_1);
        QTest::keyClick(window, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(window, Qt::Key_Down);
        ASSERT_TRUE(form->vertexMark->isVisible());
        expectSame("after steps by keys");
        QTest::keyClick(window, Qt::Key_Escape);
        expectSame("after the keys let go");
    }

    std::unique_ptr<Form1> form;
    QWindow* window = nullptr;
};
