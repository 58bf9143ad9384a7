// Fingers and a pen on the drawing area, as the window system hands them
// over: touch points of a touchscreen and tablet events of a pen. One
// finger and the pen work as the left mouse button; a second finger as the
// right one.
#include "window_fixture.h"

#include <QPointingDevice>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <functional>

namespace {

QPointingDevice* TouchScreen()
{
    static QPointingDevice* device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}

const QPointingDevice* Pen()
{
    static const QPointingDevice* device = [] {
        auto* pen = new QPointingDevice(QStringLiteral("whiteboard pen"), 4242, QInputDevice::DeviceType::Stylus,
                                        QPointingDevice::PointerType::Pen,
                                        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure,
                                        1, 2);
        QWindowSystemInterface::registerInputDevice(pen);
        // The offscreen platform claims to make mouse events of a pen itself
        // and makes none; xcb and Wayland leave it to the toolkit, which
        // turns what a widget does not take into mouse events.
        QWindowSystemInterfacePrivate::TabletEvent::setPlatformSynthesizesMouse(false);
        return pen;
    }();
    return device;
}

class TouchAndPen : public WindowTest {
protected:
    void fingerDown(int id, QPoint p) { QTest::touchEvent(window, TouchScreen()).press(id, at(p.x(), p.y())); }
    void fingerTo(int id, QPoint p) { QTest::touchEvent(window, TouchScreen()).move(id, at(p.x(), p.y())); }
    void fingerUp(int id, QPoint p) { QTest::touchEvent(window, TouchScreen()).release(id, at(p.x(), p.y())); }
    // One finger down, along in steps of at most 5 px, and up.
    void fingerDrag(QPoint from, QPoint to)
    {
        fingerDown(0, from);
        for (const QPoint& p : steps(from, to)) fingerTo(0, p);
        fingerUp(0, to);
    }
    // Two fingers landing and lifting in the same instant.
    void twoFingerTap(QPoint a, QPoint b)
    {
        QTest::touchEvent(window, TouchScreen()).press(0, at(a.x(), a.y())).press(1, at(b.x(), b.y()));
        QTest::touchEvent(window, TouchScreen()).release(0, at(a.x(), a.y())).release(1, at(b.x(), b.y()));
    }

    void pen(QPoint p, Qt::MouseButtons buttons)
    {
        const QPointF local = at(p.x(), p.y());
        QWindowSystemInterface::handleTabletEvent(window, Pen(), local, window->mapToGlobal(local), buttons,
                                                  buttons ? 0.5 : 0.0, 0, 0, 0, 0, 0);
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    void penDrag(QPoint from, QPoint to)
    {
        pen(from, Qt::LeftButton);
        for (const QPoint& p : steps(from, to)) pen(p, Qt::LeftButton);
        pen(to, Qt::NoButton);
    }

    static std::vector<QPoint> steps(QPoint from, QPoint to)
    {
        const QPoint d = to - from;
        const int n = std::max(1, std::max(std::abs(d.x()), std::abs(d.y())) / 5);
        std::vector<QPoint> points;
        for (int i = 1; i <= n; ++i) points.push_back(from + d * i / n);
        return points;
    }
};

// What a left-button drag does, done by a finger and by the pen.
struct LeftDragCase {
    const char* name;
    QPushButton* Form1::*tool;  // switched on first, if any
    QPoint from, to;
    std::function<void(Form1&)> expect;
};

void PrintTo(const LeftDragCase& c, std::ostream* os) { *os << c.name; }

class OneFingerOrPen : public TouchAndPen, public testing::WithParamInterface<LeftDragCase> {};

const LeftDragCase kLeftDrags[] = {
    {"DragsVertexB", nullptr, {150, 500}, {230, 430},
     [](Form1& f) {
         EXPECT_EQ(f.figure.vertex(1), (Point{230, 430}));
         EXPECT_EQ(QPointF(f.Line1(0)->x2(), f.Line1(0)->y2()), QPointF(230, 430));
         EXPECT_EQ(f.toolState.draggedVertex, 0);  // let go at the end
     }},
    {"DrawsAMemoStroke", &Form1::Command3, {300, 300}, {400, 300},
     [](Form1& f) {
         EXPECT_EQ(f.surface.image().pixel(350, 300), Palette16[12]);
         EXPECT_EQ(f.surface.image().pixel(350, 303), Palette16[kWhite]);
         EXPECT_EQ(f.toolState.penIsDown, 0);
     }},
    {"DrawsAStraightLine", &Form1::Command5, {100, 100}, {300, 200},
     [](Form1& f) {
         EXPECT_EQ(f.Line4(0)->segment(), (Segment{{100, 100}, {300, 200}}));
         EXPECT_TRUE(f.Check1(0)->isChecked());
         EXPECT_EQ(f.toolState.lineInProgress, 0);
     }},
};

TEST_P(OneFingerOrPen, AFingerDoesWhatTheLeftButtonDoes)
{
    if (GetParam().tool) click(f().*GetParam().tool);
    fingerDrag(GetParam().from, GetParam().to);
    GetParam().expect(f());
}

TEST_P(OneFingerOrPen, ThePenDoesWhatTheLeftButtonDoes)
{
    if (GetParam().tool) click(f().*GetParam().tool);
    penDrag(GetParam().from, GetParam().to);
    GetParam().expect(f());
}

INSTANTIATE_TEST_SUITE_P(LeftDrags, OneFingerOrPen, testing::ValuesIn(kLeftDrags),
                         [](const testing::TestParamInfo<LeftDragCase>& info) { return std::string(info.param.name); });

// The second finger is the right button: it wipes the canvas and paints
// the sectors afresh, whether it lands with the first or after it.
TEST_F(TouchAndPen, ASecondFingerWipesMemoStrokesAndRepaintsTheSectors)
{
    click(f().Command3);
    fingerDrag({300, 300}, {400, 300});
    ASSERT_EQ(canvasAt(350, 300), Palette16[12]);
    twoFingerTap({500, 300}, {540, 320});
    EXPECT_EQ(canvasAt(350, 300), Palette16[kWhite]);
    EXPECT_EQ(canvasAt(448, 210), Palette16[12]);  // A's sector

    fingerDrag({300, 350}, {400, 350});  // a finger still draws afterwards
    ASSERT_EQ(canvasAt(350, 350), Palette16[12]);
    fingerDown(0, {500, 300});
    QTest::touchEvent(window, TouchScreen()).stationary(0).press(1, at(540, 320));
    EXPECT_EQ(canvasAt(350, 350), Palette16[kWhite]);
    QTest::touchEvent(window, TouchScreen()).stationary(0).release(1, at(540, 320));
    fingerUp(0, {500, 300});

    fingerDrag({300, 400}, {400, 400});
    EXPECT_EQ(canvasAt(350, 400), Palette16[12]);
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
}

// As with the mouse buttons: while the second finger is down the vertex
// drag goes on, its landing wipes the trail, its lifting ends the drag.
TEST_F(TouchAndPen, ASecondFingerDuringAVertexDragWipesAndItsLiftingEndsTheDrag)
{
    click(f().Check3);  // nonClear: the drag leaves a trail
    fingerDown(0, {600, 500});
    for (const QPoint& p : steps({600, 500}, {660, 500})) fingerTo(0, p);
    ASSERT_NE(canvasAt(592, 495), Palette16[kWhite]);  // the first sector at C
    QTest::touchEvent(window, TouchScreen()).stationary(0).press(1, at(300, 300));
    EXPECT_EQ(canvasAt(592, 495), Palette16[kWhite]);
    fingerTo(0, {670, 500});
    EXPECT_EQ(f().figure.vertex(2), (Point{670, 500}));
    QTest::touchEvent(window, TouchScreen()).stationary(0).release(1, at(300, 300));
    EXPECT_EQ(f().toolState.draggedVertex, 0);
    fingerTo(0, {680, 500});
    fingerUp(0, {680, 500});
    EXPECT_EQ(f().figure.vertex(2), (Point{670, 500}));
}

}  // namespace
