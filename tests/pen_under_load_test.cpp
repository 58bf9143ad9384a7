// Strokes and lines keep every position the X server delivers, also when
// the program has to share its processor core with other work.
#include "real_pointer.h"
#include "window_fixture.h"

#include <QDir>
#include <QMouseEvent>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Every thread of this process on one core, shared with two busy loops,
// for as long as the object lives.
class LoadedCore {
public:
    LoadedCore()
    {
        sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            sched_setaffinity(task.toInt(), sizeof one, &one);
        for (int i = 0; i < 2; ++i) {
            const pid_t busy = fork();
            if (busy == 0) {
                volatile unsigned spin = 0;
                for (;;) spin = spin + 1;
            }
            busy_.push_back(busy);
        }
    }
    ~LoadedCore()
    {
        for (pid_t busy : busy_) {
            kill(busy, SIGKILL);
            waitpid(busy, nullptr, 0);
        }
        for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            sched_setaffinity(task.toInt(), sizeof saved_, &saved_);
    }
    LoadedCore(const LoadedCore&) = delete;
    LoadedCore& operator=(const LoadedCore&) = delete;

private:
    cpu_set_t saved_;
    std::vector<pid_t> busy_;
};

class UnderLoad : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->move(0, 0);
        QTest::qWait(200);
    }

    // A press at the first point, one pointer move to each further point 1 ms
    // apart, and the release at the last, sent by a client of the X server
    // of its own while this thread handles what arrives.
    void zigzag(const std::vector<QPoint>& points)
    {
        std::vector<QPoint> screen;
        for (QPoint p : points) screen.push_back(form->gamen->mapToGlobal(p));
        std::atomic<bool> done = false;
        {
            const LoadedCore loaded;
            std::thread hand([&] {
                RealPointer pointer;
                pointer.moveTo(screen.front());
                usleep(50000);
                pointer.press();
                for (std::size_t i = 1; i < screen.size(); ++i) {
                    usleep(1000);
                    pointer.moveTo(screen[i]);
                }
                usleep(1000);
                pointer.release();
                done = true;
            });
            while (!done) QTest::qWait(5);
            hand.join();
            QTest::qWait(300);
        }
        QTest::qWait(100);
    }
};

// Fifty tips, 200 px high and 12 px apart.
std::vector<QPoint> Zigzag()
{
    std::vector<QPoint> points;
    for (int i = 0; i <= 50; ++i) points.emplace_back(100 + 12 * i, i % 2 ? 450 : 250);
    return points;
}

TEST_F(UnderLoad, AStrokeKeepsEveryTip)
{
    click(f().Command3);
    const std::vector<QPoint> tips = Zigzag();
    zigzag(tips);
    int missing = 0;
    for (QPoint tip : tips) {
        bool inked = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) inked |= canvasAt(tip.x() + dx, tip.y() + dy) == Palette16[12];
        missing += !inked;
    }
    EXPECT_EQ(missing, 0) << "of " << tips.size() << " tips";
    EXPECT_EQ(f().toolState.penIsDown, 0);
}

// Notes the position of every pointer move that reaches the widget.
class MovesSeen : public QObject {
public:
    explicit MovesSeen(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QPoint> positions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove)
            positions.push_back(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    }
};

// The rubber band is handed every position, and the line ends at the
// release.
TEST_F(UnderLoad, ALineIsHandedEveryPosition)
{
    click(f().Command5);
    const std::vector<QPoint> tips = Zigzag();
    const MovesSeen seen(f().gamen);
    zigzag(tips);
    int missing = 0;
    for (std::size_t i = 1; i < tips.size(); ++i)
        missing += std::find(seen.positions.begin(), seen.positions.end(), tips[i]) == seen.positions.end();
    EXPECT_EQ(missing, 0) << "of " << tips.size() - 1 << " moves";
    EXPECT_TRUE(f().Check1(0)->isChecked());
    EXPECT_EQ(QPointF(f().Line4(0)->x1(), f().Line4(0)->y1()), QPointF(tips.front()));
    EXPECT_EQ(QPointF(f().Line4(0)->x2(), f().Line4(0)->y2()), QPointF(tips.back()));
}

}  // namespace
