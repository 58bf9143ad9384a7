// A letter dragged and dropped by a finger on a real X server. The drag
// goes through the X server's drag-and-drop like the mouse's; the finger
// goes on moving from a timer while the drag runs its own event loop.
#include "window_fixture.h"

#include <QPointingDevice>
#include <QTimer>

#include <functional>

namespace {

class TouchLetterDrag : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->move(0, 0);
        QTest::qWait(100);
    }

    void finger(QEventPoint::State state, QPointF areaPoint)
    {
        static QPointingDevice* screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        const QPoint p = at(int(areaPoint.x()), int(areaPoint.y()));
        auto touch = QTest::touchEvent(window, screen);
        if (state == QEventPoint::Pressed) touch.press(0, p);
        else if (state == QEventPoint::Released) touch.release(0, p);
        else touch.move(0, p);
    }

    static QPointF expectedDrop(QPointF at) { return at - QPointF(10, 15); }

    // Presses on the letter, moves in ten steps to the area point and lifts there.
    void dragLetter(int letter, QPointF to)
    {
        const QPointF from = f().Label2(letter)->box().center();
        std::vector<std::function<void()>> steps;
        for (int i = 1; i <= 10; ++i) steps.push_back([=, this] { finger(QEventPoint::Updated, from + (to - from) * i / 10); });
        steps.push_back([=, this] { finger(QEventPoint::Released, to); });
        std::size_t next = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (next < steps.size()) steps[next++]();
        });
        timer.start(20);
        finger(QEventPoint::Pressed, from);
        for (int waited = 0; next < steps.size() && waited < 5000; waited += 5) QTest::qWait(5);
        // A busy machine may take a while to deliver the drop.
        for (int waited = 0; waited < 3000 && f().Label2(letter)->position() != expectedDrop(to); waited += 10)
            QTest::qWait(10);
    }
};

TEST_F(TouchLetterDrag, ADropOnTheAreaPutsTheLetterAroundTheFinger)
{
    dragLetter(3, {100, 100});
    EXPECT_EQ(f().Label2(3)->position(), QPointF(90, 85));
    EXPECT_EQ(f().toolState.draggedVertex, 0);
}

}  // namespace
