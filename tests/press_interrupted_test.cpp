// The keyboard can switch a tool, reset or open a dialog while the mouse
// still holds a line, a stroke or a vertex: what the press began ends there.
#include "modal_answers.h"
#include "window_fixture.h"

namespace {

class PressInterrupted : public WindowTest {
protected:
    // Space on a button that has the focus, as a pupil's other hand does.
    void spaceOn(QPushButton* button)
    {
        button->setFocus();
        QTest::keyClick(window, Qt::Key_Space);
    }
};

TEST_F(PressInterrupted, SwitchingTheLineToolOffEndsTheLineWhereItIs)
{
    click(f().Command5);
    press(100, 100);
    moveTo(200, 150);
    spaceOn(f().Command5);
    EXPECT_EQ(f().toolState.lineMode, 0);
    EXPECT_EQ(f().toolState.lineInProgress, 0);
    EXPECT_TRUE(f().Check1(0)->isChecked());
    EXPECT_EQ(f().Line4(0)->x2(), 200);
    moveTo(300, 300);
    release(300, 300);
    EXPECT_EQ(f().Line4(0)->x2(), 200);
    // Found by the random run: the line tool went off mid-line, a slot was
    // freed and the tool came on again; the old line must not stay behind.
    click(f().Check1(0));
    click(f().Command5);
    EXPECT_EQ(f().Line4(0)->x1(), 1000);
    EXPECT_EQ(f().toolState.activeLineSlot, 1);
}

TEST_F(PressInterrupted, SwitchingTheMemoPenOffEndsTheStroke)
{
    click(f().Command3);
    press(100, 300);
    moveTo(150, 300);
    spaceOn(f().Command3);
    spaceOn(f().Command3);
    moveTo(250, 300);  // no stroke without a new press
    EXPECT_EQ(canvasAt(200, 300), Palette16[kWhite]);
    EXPECT_EQ(canvasAt(125, 300), Palette16[12]);
    release(250, 300);
}

TEST_F(PressInterrupted, AResetEndsTheVertexDragAndItsPointer)
{
    press(150, 500);
    moveTo(160, 490);
    spaceOn(f().Command1);
    EXPECT_EQ(f().toolState.draggedVertex, 0);
    EXPECT_EQ(f().windowPointer(), Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    moveTo(200, 450);
    EXPECT_EQ(f().figure.vertex(1), (Point{150, 500}));
    release(200, 450);
}

struct HeldCase {
    const char* name;
    QPushButton* Form1::*tool;  // switched on first; none for the vertex drag
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class DialogWhilePressed : public PressInterrupted, public testing::WithParamInterface<HeldCase> {};

// Space on 印刷 opens the name dialog while the left button holds a stroke,
// a line or a vertex; the button comes up over the dialog, which Escape
// closes. Afterwards the pointer moves with no button held: nothing follows.
TEST_P(DialogWhilePressed, EndsThePressAndNothingFollowsThePointer)
{
    const HeldCase c = GetParam();
    if (c.tool) click(f().*c.tool);
    press(150, 500);
    moveTo(160, 490);
    ModalAnswers answers;
    answers.then([&](QWidget* dialog) {
        release(160, 490);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    spaceOn(f().Command6);
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 10000));
    EXPECT_EQ(answers.unused(), 0);
    EXPECT_EQ(answers.unanswered(), 0);
    const QImage before = canvas().copy();
    moveTo(300, 300);
    moveTo(400, 200);
    const ToolState& t = f().toolState;
    EXPECT_EQ(t.penIsDown, 0);
    EXPECT_EQ(t.lineInProgress, 0);
    EXPECT_EQ(t.draggedVertex, 0);
    EXPECT_EQ(canvas(), before);  // no ink after the release
    EXPECT_EQ(f().windowPointer(), Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    if (c.tool == &Form1::Command5) {
        // The line ended where it stood when the dialog opened.
        EXPECT_TRUE(f().Check1(0)->isChecked());
        EXPECT_EQ(f().Line4(0)->x2(), 160);
    }
    if (!c.tool) {
        EXPECT_EQ(f().figure.vertex(1), (Point{160, 490}));
    }
    EXPECT_EQ(f().Label7->text(), QString());
}

INSTANTIATE_TEST_SUITE_P(Tools, DialogWhilePressed, testing::Values(
    HeldCase{"MemoPen", &Form1::Command3},
    HeldCase{"StraightLine", &Form1::Command5},
    HeldCase{"VertexDrag", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
