// Letters dragged and dropped with the real pointer of an X server.
#include "real_pointer.h"
#include "window_fixture.h"

#include <QDrag>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <thread>

namespace {

class LetterDrag : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->move(0, 0);
        QTest::qWait(100);
    }
    QPoint onScreen(QPointF areaPoint) const { return form->gamen->mapToGlobal(areaPoint.toPoint()); }

    // Presses on the area point `from`, moves in ten steps to `to` and
    // releases there.
    void dragFrom(QPointF from, QPoint to)
    {
        const QPoint start = onScreen(from), target = onScreen(to);
        pointer.moveTo(start);
        QTest::qWait(50);
        std::vector<std::function<void()>> steps{[&] { pointer.press(); }};
        for (int i = 1; i <= 10; ++i) steps.push_back([&, i] { pointer.moveTo(start + (target - start) * i / 10); });
        steps.push_back([&] { pointer.moveTo(target); });
        steps.push_back([&] { pointer.release(); });
        pointer.play(steps);
    }
    // The same from the middle of the letter.
    void dragLetter(int letter, QPoint to) { dragFrom(f().Label2(letter)->box().center(), to); }

    // Where the letter stands once the drop has come through, or after
    // three seconds; a busy machine may take a while to deliver it.
    QPointF settledPosition(int letter, QPointF expected)
    {
        for (int waited = 0; waited < 3000 && f().Label2(letter)->position() != expected; waited += 10)
            QTest::qWait(10);
        return f().Label2(letter)->position();
    }

    RealPointer pointer;
};

TEST_F(LetterDrag, ADropOnTheAreaPutsTheLetterAroundThePointer)
{
    dragLetter(3, {100, 100});
    EXPECT_EQ(settledPosition(3, {90, 85}), QPointF(90, 85));
    dragLetter(3, {5, 5});
    EXPECT_EQ(settledPosition(3, {-5, -10}), QPointF(-5, -10));
}

// Ａ stands above vertex A, its box ending on the row above it: a press on
// that row takes the letter, a press on A the vertex.
TEST_F(LetterDrag, TheLetterAboveAVertexLeavesTheVertexToBeTaken)
{
    const QRectF a = f().Label2(0)->box();
    ASSERT_EQ(a.bottom(), 199);  // the edge below its last row
    dragFrom({a.center().x(), 198}, {300, 350});
    EXPECT_EQ(settledPosition(0, {290, 335}), QPointF(290, 335));
    EXPECT_EQ(f().figure.vertex(0), (Point{450, 200}));
    ExpectSamePixels(shown(), repaintedWhole(), "on the screen after the drop");
    click(f().Command1);
    dragFrom({450, 200}, {470, 230});
    EXPECT_EQ(f().figure.vertex(0), (Point{470, 230}));
    EXPECT_EQ(f().Label2(0)->position(), QPointF(470, 200));
    ExpectSamePixels(shown(), repaintedWhole(), "on the screen after the drag of A");
}

TEST_F(LetterDrag, ADropOverALetterChangesNothing)
{
    const QPointF d = f().Label2(3)->position(), e = f().Label2(4)->position();
    dragLetter(3, f().Label2(3)->box().center().toPoint() + QPoint(2, 2));  // over itself
    EXPECT_EQ(f().Label2(3)->position(), d);
    dragLetter(3, f().Label2(4)->box().center().toPoint());  // over Ｅ
    EXPECT_EQ(f().Label2(3)->position(), d);
    EXPECT_EQ(f().Label2(4)->position(), e);
}

TEST_F(LetterDrag, LinesGridAndRingAreNoDropTargetsAndTheAreaSeesNoEvents)
{
    click(f().Command3);
    click(f().Option1(7));  // the eraser ring shows
    const QImage before = canvas().copy();
    const float lastX = f().toolState.lastX;
    dragLetter(0, {300, 350});  // on side AB, across the grid
    EXPECT_EQ(settledPosition(0, {290, 335}), QPointF(290, 335));
    EXPECT_EQ(canvas(), before);  // no stroke was drawn, nothing erased
    EXPECT_EQ(f().toolState.lastX, lastX);
    EXPECT_EQ(f().toolState.memoMode, 1);
}

TEST_F(LetterDrag, LettersThreeToEightShowTheMovePointerAtRest)
{
    pointer.moveTo(onScreen(f().Label2(5)->box().center()));
    QTest::qWait(100);
    EXPECT_EQ(f().gamen->cursor().shape(), Qt::SizeAllCursor);
    pointer.moveTo(onScreen(f().Label2(1)->box().center()));
    QTest::qWait(100);
    EXPECT_EQ(f().gamen->cursor().shape(), Qt::ArrowCursor);
}

// Bytes handed out by malloc and not freed.
long HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return long(info.uordblks + info.hblkhd);
}

// Press, move, release, press, release on letter Ｐ as fast as the X server
// takes them, `cycles` times, from a client of its own while this thread
// handles the events; returns once all have come through.
void QuickPresses(QPoint letter, int cycles)
{
    std::atomic<bool> done = false;
    std::thread hand([&] {
        RealPointer pointer;
        for (int i = 0; i < cycles; ++i) {
            pointer.moveTo(letter);
            pointer.press();
            pointer.moveTo(letter + QPoint(6, 4));
            pointer.release();
            pointer.moveTo(letter);
            pointer.press();
            pointer.release();
            usleep(500);
        }
        done = true;
    });
    while (!done) QTest::qWait(5);
    hand.join();
    QTest::qWait(300);
}

TEST_F(LetterDrag, QuickPressesOnALetterLeaveNoDragBehind)
{
    const QPoint p = onScreen(f().Label2(7)->box().center());
    QuickPresses(p, 100);
    const long heapBefore = HeapInUse();
    QuickPresses(p, 400);
    const long grownBytes = HeapInUse() - heapBefore;
    EXPECT_TRUE(f().gamen->findChildren<QDrag*>().isEmpty()) << f().gamen->findChildren<QDrag*>().size() << " drags";
    EXPECT_TRUE(f().findChildren<QDrag*>().isEmpty());
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(grownBytes, 64 * 1024) << "the heap grew over 400 cycles";
#endif
    std::cout << "heap grew by " << grownBytes << " bytes over 400 cycles" << std::endl;
}

}  // namespace
