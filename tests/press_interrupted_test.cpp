// The keyboard can switch a tool or reset while the mouse still holds a
// line, a stroke or a vertex: what the press began ends there.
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

}  // namespace
