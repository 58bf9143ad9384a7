// A vertex moved by keys while the drawing area has the focus: each arrow
// key is one drag step, the same as a pointer move by as much; the mark of
// the chosen vertex lies above the drawing and leaves nothing behind.
#include "window_fixture.h"

#include "ui/view/overlay_focus_mark.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>

#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace {

struct Press { Qt::Key key; Qt::KeyboardModifiers modifiers = {}; };
const Press kShiftRight{Qt::Key_Right, Qt::ShiftModifier};

// How far a key moves the chosen vertex, in pixels.
QPoint Travel(Press p)
{
    static const std::map<Qt::Key, QPoint> kArrows = {
        {Qt::Key_Left, {-1, 0}}, {Qt::Key_Right, {1, 0}}, {Qt::Key_Up, {0, -1}}, {Qt::Key_Down, {0, 1}}};
    return kArrows.at(p.key) * (p.modifiers & Qt::ShiftModifier ? 10 : 1);
}

// The helpers are public, so that a table of cases can use them.
class VertexKeys : public WindowTest {
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    using WindowTest::press;
    using WindowTest::release;
    Form1& f() const { return *form; }

    void key(Press p) { QTest::keyClick(window, p.key, p.modifiers); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { key(Press{k, modifiers}); }
    void tabToArea()
    {
        for (int i = 0; i < 80 && QApplication::focusWidget() != f().gamen; ++i) key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), f().gamen);
    }

    Point vertex(int k) { return f().figure.vertex(k - 1); }

    // Everything a drag step moves or rewrites, as text.
    std::string figureAndWhatHangsOnIt()
    {
        std::ostringstream out;
        for (int k : {1, 2, 3}) out << "vertex " << vertex(k).x << "," << vertex(k).y << "\n";
        for (auto [i, letter] : f().Label2) out << "letter " << i << " " << letter->position().x() << "," << letter->position().y() << "\n";
        for (const auto* lines : {&f().Line1, &f().Line5, &f().Line6})
            for (auto [i, line] : *lines)
                out << "line " << i << " " << line->isVisible() << " " << line->x1() << "," << line->y1() << " "
                    << line->x2() << "," << line->y2() << "\n";
        for (int k : {0, 1, 2, 8}) out << "readout " << f().Label5(k)->text().toStdString() << "\n";
        return out.str();
    }

    QRgb highlight() const { return f().palette().color(QPalette::Highlight).rgb(); }
    // Pixels of the drawing area on the screen in the colour of the focus.
    int markPixels()
    {
        const QImage image = shown();
        int n = 0;
        for (int y = 0; y < DrawingSurface::kHeight; ++y)
            for (int x = 0; x < DrawingSurface::kWidth; ++x) n += image.pixel(at(x, y)) == highlight();
        return n;
    }
};

struct StepCase {
    const char* name;
    int vertex;                          // 1 Ａ, 2 Ｂ, 3 Ｃ
    QPoint grip;                         // where the mouse takes it, from the vertex, beside its letter
    std::vector<Press> keys;
    std::function<void(Form1&)> setUp;   // clicks made before the moves, if any
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class KeyStep : public VertexKeys, public testing::WithParamInterface<StepCase> {};

// The same moves, once by the mouse and once by the keys, from the same
// screen, leave the same figure, letters, sides, readouts, auxiliary lines
// and canvas.
TEST_P(KeyStep, IsTheDragStepOfAPointerMoveByAsMuch)
{
    const StepCase& c = GetParam();
    const Point start = vertex(c.vertex);
    if (c.setUp) c.setUp(f());
    QPoint at = QPoint(int(start.x), int(start.y)) + c.grip, total;
    press(at.x(), at.y());
    for (Press p : c.keys) {
        at += Travel(p);
        total += Travel(p);
        moveTo(at.x(), at.y());
    }
    release(at.x(), at.y());
    ASSERT_EQ(vertex(c.vertex), (Point{start.x + total.x(), start.y + total.y()}));
    const std::string byMouse = figureAndWhatHangsOnIt();
    const QImage canvasByMouse = canvas().copy();

    click(f().Command1);
    if (c.setUp) c.setUp(f());
    tabToArea();
    key(Qt::Key(Qt::Key_0 + c.vertex));
    for (Press p : c.keys) key(p);
    EXPECT_EQ(figureAndWhatHangsOnIt(), byMouse);
    EXPECT_TRUE(canvas() == canvasByMouse);
}

INSTANTIATE_TEST_SUITE_P(Moves, KeyStep, testing::Values(
    StepCase{"BShiftRightFourTimes", 2, {0, 0}, {kShiftRight, kShiftRight, kShiftRight, kShiftRight}, nullptr},
    StepCase{"AByOnePixelEachWay", 1, {0, 15}, {{Qt::Key_Up}, {Qt::Key_Up}, {Qt::Key_Left}, {Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Right}}, nullptr},
    StepCase{"CWithATrailAndAuxiliaryLines", 3, {0, -15},
             {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Up, Qt::ShiftModifier}, {Qt::Key_Up, Qt::ShiftModifier}, {Qt::Key_Right}},
             [](Form1& f) {
                 if (!f.Check3->isChecked()) f.Check3->click();
                 f.Command7->click();
                 f.Check4(0)->click();
                 f.Check5(3)->click();
             }}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(VertexKeys, TheArrowKeysNeedAChosenVertexAndEscapeLetsItGo)
{
    tabToArea();
    const std::string before = figureAndWhatHangsOnIt();
    key(Qt::Key_Right);
    key(Qt::Key_4);  // there is no fourth vertex
    key(Qt::Key_Right);
    EXPECT_EQ(figureAndWhatHangsOnIt(), before);
    key(Qt::Key_2);
    key(Qt::Key_Escape);
    key(Qt::Key_Right);
    EXPECT_EQ(figureAndWhatHangsOnIt(), before);
    // Ctrl and Alt with an arrow are no step.
    key(Qt::Key_2);
    key(Qt::Key_Right, Qt::ControlModifier);
    key(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(figureAndWhatHangsOnIt(), before);
    key(Qt::Key_1);  // another choice
    key(Qt::Key_Down);
    EXPECT_EQ(vertex(1), (Point{450, 201}));
    EXPECT_EQ(vertex(2), (Point{150, 500}));
}

TEST_F(VertexKeys, TheMemoPenAndTheLineToolLeaveTheKeysAlone)
{
    for (QPushButton* tool : {f().Command3, f().Command5}) {
        click(tool);
        tabToArea();
        const std::string before = figureAndWhatHangsOnIt();
        const QImage canvasBefore = canvas().copy();
        key(Qt::Key_2);
        key(Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_EQ(figureAndWhatHangsOnIt(), before) << tool->text().toStdString();
        EXPECT_TRUE(canvas() == canvasBefore);
        EXPECT_EQ(f().toolState.keyVertex, 0);
        click(tool);
    }
}

struct EndCase {
    const char* name;
    std::function<void(VertexKeys&)> action;
    bool kept;  // the chosen vertex still moves with the keys afterwards
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ChoiceEnds : public VertexKeys, public testing::WithParamInterface<EndCase> {};

// The keys' choice is a press held by the keys: whatever would end a held
// press ends it, as a release ends a drag.
TEST_P(ChoiceEnds, AsAReleaseEndsADrag)
{
    tabToArea();
    key(Qt::Key_2);
    GetParam().action(*this);
    ASSERT_EQ(QApplication::focusWidget(), f().gamen) << "the area lost the focus for good";
    const Point b = vertex(2);
    key(Qt::Key_Right);
    EXPECT_EQ(vertex(2).x, b.x + (GetParam().kept ? 1 : 0));
    EXPECT_EQ(f().vertexMark->isVisible(), GetParam().kept);
}

// What a screen reader does when it presses a button for the pupil: the
// button's own press action, the focus staying where it is. The toolkit
// shows the press for a moment before the click.
void PressForThePupil(QPushButton* button)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(face && face->actionInterface());
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(clicked.wait());
}

INSTANTIATE_TEST_SUITE_P(Events, ChoiceEnds, testing::Values(
    EndCase{"Escape", [](VertexKeys& t) { t.key(Qt::Key_Escape); }, false},
    EndCase{"ALeftPressOnTheArea", [](VertexKeys& t) { t.press(700, 100); t.release(700, 100); }, false},
    EndCase{"ARightPress",
            [](VertexKeys& t) {
                t.press(700, 100, Qt::RightButton);
                t.release(700, 100, Qt::RightButton);
            },
            false},
    EndCase{"TabAwayAndBack",
            [](VertexKeys& t) {
                t.key(Qt::Key_Tab);
                t.key(Qt::Key_Backtab, Qt::ShiftModifier);
            },
            false},
    EndCase{"TheResetPressedForThePupil", [](VertexKeys& t) { PressForThePupil(t.f().Command1); }, false},
    EndCase{"TheMemoPenSwitchedOnAndOffForThePupil",
            [](VertexKeys& t) {
                PressForThePupil(t.f().Command3);
                PressForThePupil(t.f().Command3);
            },
            false},
    EndCase{"AnotherWindowActiveForAWhile",
            [](VertexKeys& t) {
                QWidget other;
                other.show();
                other.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
                EXPECT_FALSE(t.f().vertexMark->isVisible());
                other.close();
                t.f().activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&t.f()));
            },
            true},
    EndCase{"TheGridSwitchedForThePupil", [](VertexKeys& t) { PressForThePupil(t.f().Command4); }, true}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(VertexKeys, TheMarkShowsTheChosenVertexAboveTheDrawingAndLeavesNothingBehind)
{
    tabToArea();
    const QImage canvasBefore = canvas().copy();
    EXPECT_EQ(markPixels(), 0);
    key(Qt::Key_2);
    // The ring around B, below it where the canvas is white.
    EXPECT_EQ(shown().pixel(at(150, 500 + OverlayFocusMark::kRadius)), highlight());
    EXPECT_EQ(shown().pixel(at(150, 500 + OverlayFocusMark::kRadius + 2)), 0xFFFFFFFF);
    EXPECT_GT(markPixels(), 100);
    EXPECT_TRUE(canvas() == canvasBefore) << "the mark is no part of the canvas";
    EXPECT_TRUE(shown() == repaintedWhole());
    for (int i = 0; i < 4; ++i) key(kShiftRight);
    EXPECT_EQ(shown().pixel(at(190, 500 + OverlayFocusMark::kRadius)), highlight());
    EXPECT_NE(shown().pixel(at(150, 500 + OverlayFocusMark::kRadius)), highlight());
    EXPECT_TRUE(shown() == repaintedWhole());
    key(Qt::Key_Escape);
    EXPECT_EQ(markPixels(), 0);
    EXPECT_TRUE(shown() == repaintedWhole());
}

// A click focuses the area as Tab does, but the ring waits for the
// keyboard, as the toolkit's focus frames do: a mouse user sees no change.
TEST_F(VertexKeys, AClickFocusesTheAreaAndTheRingWaitsForAKey)
{
    const QPoint besideFrame = f().gamenFrame->geometry().topLeft() + QPoint(-1, 300);
    const QRgb background = f().palette().color(QPalette::Window).rgb();
    press(700, 100);
    release(700, 100);
    EXPECT_EQ(QApplication::focusWidget(), f().gamen);
    EXPECT_EQ(shown().pixel(besideFrame), background);
    key(Qt::Key_3);
    EXPECT_EQ(shown().pixel(besideFrame), highlight());
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(vertex(3), (Point{600, 490}));
}

}  // namespace
