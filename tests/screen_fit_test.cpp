// The window on the screens of a school, on the offscreen platform set up
// with one screen (screen_fit_tests in CMakeLists.txt names it): it opens
// wholly inside the screen at the largest scale that fits, up to the
// screen's own; F11 fills the screen and brings the window back as it was,
// with the lesson going on across both switches; the printed picture is the
// layout at a scale of 1 whatever the window's scale.
#include "ui/platform/screen_scale.h"
#include "window_fixture.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <cmath>

namespace {

// The screens the tests run on, by name, with the scale the window opens at.
struct SchoolScreen { const char* name; double opensAt; };
const SchoolScreen kScreens[] = {
    {"laptop1920x1080at150", 1.5},      // 687 x 1.5 fits in 1080
    {"chromebook1366x768at125", 1.11},  // 768 / 687 = 1.118: less than its own 1.25
    {"netbook1024x600", 1},             // 600 / 687 = 0.87, but nothing below 1 draws whole
};

double OpensAt(const QScreen* screen)
{
    for (const SchoolScreen& s : kScreens)
        if (screen->name() == QLatin1String(s.name)) return s.opensAt;
    return 0;
}

class ScreenFit : public WindowTest {
protected:
    void SetUp() override
    {
        here = QGuiApplication::primaryScreen();
        ASSERT_GT(OpensAt(here), 0) << "run on one of the school screens, not " << here->name().toStdString();
        form = std::make_unique<Form1>();
        form->FitToScreen();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        window = form->windowHandle();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        form.reset();
        SetScreenScale(here, OwnScaleOf(here));
    }
    void key(int key, bool autoRepeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), &release);
        QCoreApplication::processEvents();
    }
    QRect deviceGeometry() const { return DeviceGeometryOf(window); }
    QStringList readouts() const
    {
        QStringList texts;
        for (auto [k, label] : f().Label5) texts << label->text();
        return texts;
    }
    const Form1& f() const { return *form; }
    using WindowTest::f;

    QScreen* here = nullptr;
};

TEST_F(ScreenFit, OpensWhollyInsideTheFreeAreaAtTheLargestScaleThatFits)
{
    EXPECT_NEAR(form->Scale(), OpensAt(here), 1e-4);
    const QRect free = DeviceAvailableGeometryOf(here);
    if (free.height() >= 687 * OpensAt(here)) {
        EXPECT_TRUE(free.contains(deviceGeometry())) << deviceGeometry().x();
    } else {
        // Too small for the window at the lowest scale: its top-left corner
        // stays on the free area, the title bar within reach.
        EXPECT_TRUE(free.contains(form->frameGeometry().topLeft()));
        EXPECT_LE(deviceGeometry().left(), free.left() + 2);
    }
    EXPECT_EQ(form->size(), QSize(1024, 687));
    EXPECT_EQ(form->layoutOrigin(), QPoint(0, 0));
}

// Where the window opens at 1, it shows the layout whole and sharp, as the
// printed picture has it: not smaller than its own pixels, which the
// toolkit would draw as at 1 and cut off.
TEST_F(ScreenFit, AtAScaleOfOneTheWindowShowsTheWholeLayout)
{
    if (OpensAt(here) != 1) GTEST_SKIP() << "the window opens at another scale here";
    ExpectSamePixels(shown(), form->PictureAtScaleOne(), "on the screen");
}

TEST_F(ScreenFit, F11FillsTheScreenAndComesBackAsItWas)
{
    click(f().Check2(0));
    click(f().Check2(1));
    const QRect windowed = deviceGeometry();
    const double scale = form->Scale();
    const QRect whole = DeviceGeometryOf(here);

    key(Qt::Key_F11);
    ASSERT_TRUE(form->isFilling());
    EXPECT_EQ(deviceGeometry(), whole);
    const double fill = std::max(LowestScale(), std::min(whole.width() / 1024.0, whole.height() / 687.0));
    EXPECT_NEAR(form->Scale(), fill, 1e-4);
    // The layout stands in the middle, on the window's own background (from
    // the top-left corner on a screen too small for it).
    const QPoint origin = form->layoutOrigin();
    EXPECT_LE(std::abs(std::max(0, form->width() - 1024) - 2 * origin.x()), 1);
    EXPECT_LE(std::abs(std::max(0, form->height() - 687) - 2 * origin.y()), 1);
    EXPECT_EQ(f().gamenFrame->geometry(), QRect(origin + QPoint(8, 48), QSize(838, 630)));

    // The lesson goes on while the window fills the screen: a drag of B by
    // (40, -30) moves it by that much, the readouts follow.
    const QPointF b(f().figure.vertexX[1], f().figure.vertexY[1]);
    const QStringList before = readouts();
    drag(b.toPoint(), b.toPoint() + QPoint(40, -30));
    EXPECT_EQ(QPointF(f().figure.vertexX[1], f().figure.vertexY[1]), b + QPointF(40, -30));
    EXPECT_NE(readouts(), before);
    const QRectF before7 = f().Label2(7)->box();
    DropLetter(f(), 7, QPoint(523, 157));
    const QRectF dropped = f().Label2(7)->box();
    EXPECT_NE(dropped, before7);
    EXPECT_TRUE(dropped.contains(QPointF(523, 157)));
    const QImage canvas = this->canvas().copy();
    const QStringList during = readouts();

    key(Qt::Key_F11);
    EXPECT_FALSE(form->isFilling());
    EXPECT_EQ(deviceGeometry(), windowed);
    EXPECT_NEAR(form->Scale(), scale, 1e-9);
    EXPECT_EQ(form->size(), QSize(1024, 687));
    EXPECT_EQ(form->layoutOrigin(), QPoint(0, 0));
    EXPECT_EQ(this->canvas(), canvas);
    EXPECT_EQ(readouts(), during);
    EXPECT_EQ(f().Label2(7)->box(), dropped);
}

// A held F11 repeats: only its first press switches.
TEST_F(ScreenFit, AHeldF11SwitchesOnce)
{
    key(Qt::Key_F11);
    key(Qt::Key_F11, true);
    key(Qt::Key_F11, true);
    EXPECT_TRUE(form->isFilling());
}

// Escape leaves the full screen unless the drawing area takes it: there it
// first lets go of the vertex the keys hold.
TEST_F(ScreenFit, EscapeLeavesTheFullScreenWhereTheAreaDoesNotTakeIt)
{
    key(Qt::Key_F11);
    f().gamen->setFocus();
    key(Qt::Key_2);
    ASSERT_EQ(f().toolState.keyVertex, 2);
    key(Qt::Key_Escape);
    EXPECT_EQ(f().toolState.keyVertex, 0);
    EXPECT_TRUE(form->isFilling());
    key(Qt::Key_Escape);
    EXPECT_FALSE(form->isFilling());
}

// The printed picture: the layout, 1024 x 687, as a window at a scale of 1
// shows it, in the window, in full screen and at a scale of 1.
TEST_F(ScreenFit, ThePrintedPictureIsTheLayoutAtAScaleOfOne)
{
    drag({150, 500}, {233, 427});
    // The keyboard in use from here on, as it is after F11.
    key(Qt::Key_F11);
    key(Qt::Key_F11);
    const QImage windowed = form->PictureAtScaleOne();
    key(Qt::Key_F11);
    const QImage filled = form->PictureAtScaleOne();
    key(Qt::Key_F11);
    form->ShowAtScale(1);
    const QImage one = form->PictureAtScaleOne();
    EXPECT_EQ(one.size(), QSize(1024, 687));
    ExpectSamePixels(windowed, one, "at the screen's scale");
    ExpectSamePixels(filled, one, "in full screen");
    ExpectSamePixels(form->grab().toImage().convertToFormat(QImage::Format_RGB32), one, "a window at 1");
}

}  // namespace
