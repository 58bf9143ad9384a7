// The window moved from one screen to another, as a teacher drags it from
// the laptop's screen onto the projector beside it: on the offscreen
// platform set up with a row of screens of their own sizes and scales
// (screen_move_tests in CMakeLists.txt), it fits wholly inside each screen
// it lands on, at the screen's own scale where that fits and else at the
// largest that fits, and fits the laptop again when it comes back.
#include "ui/platform/screen_scale.h"
#include "window_fixture.h"

#include <QGuiApplication>
#include <qpa/qwindowsysteminterface.h>

namespace {

struct Landing {
    const char* screen;
    double fitsAt;  // the scale the window takes there
};

void PrintTo(const Landing& l, std::ostream* os) { *os << l.screen; }

const char* const kLaptop = "laptop1366x768";

class ScreenMove : public testing::TestWithParam<Landing> {
protected:
    void SetUp() override
    {
        laptop = Named(kLaptop);
        ASSERT_TRUE(laptop) << "run on the row of screens of screen_move_tests";
        form = std::make_unique<Form1>();
        form->setScreen(laptop);
        form->FitToScreen();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        window = form->windowHandle();
    }
    void TearDown() override
    {
        form.reset();
        for (QScreen* screen : QGuiApplication::screens()) SetScreenScale(screen, OwnScaleOf(screen));
    }
    static QScreen* Named(const char* name)
    {
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->name() == QLatin1String(name)) return screen;
        return nullptr;
    }
    // The window dragged so that its top-left corner lies `by` device
    // pixels inside the screen's top-left. The platform tells the window
    // where it is now and, as X's does when the window lands on another
    // monitor (the offscreen one does not), that it is on that screen.
    void moveOnto(QScreen* screen, QPoint by = QPoint(40, 30))
    {
        const QRect native(DeviceGeometryOf(screen).topLeft() + by, DeviceGeometryOf(window).size());
        SetDeviceGeometry(window, native);
        QWindowSystemInterface::handleWindowScreenChanged<QWindowSystemInterface::SynchronousDelivery>(window, screen);
        QCoreApplication::processEvents();
    }
    // The window and its frame wholly on the screen it is on, at the scale.
    void expectFitted(QScreen* screen, double scale)
    {
        EXPECT_EQ(form->screen(), screen);
        EXPECT_NEAR(form->Scale(), scale, 1e-4);
        const QRect device = DeviceGeometryOf(window);
        EXPECT_TRUE(DeviceAvailableGeometryOf(screen).contains(device.marginsAdded(DeviceFrameMarginsOf(window))))
            << device.x() << ", " << device.y() << " " << device.width() << " x " << device.height() << " on "
            << screen->name().toStdString();
        EXPECT_LE(std::abs(device.width() - 1024 * scale), 1);
        EXPECT_LE(std::abs(device.height() - 687 * scale), 1);
        EXPECT_EQ(form->size(), QSize(1024, 687));
    }
    // What the window shows, at a scale of 1 whatever its scale.
    QImage picture() { return form->PictureAtScaleOne(); }

    QScreen* laptop = nullptr;
    std::unique_ptr<Form1> form;
    QWindow* window = nullptr;
};

TEST_P(ScreenMove, FitsTheScreenItLandsOnAndTheLaptopAgainBack)
{
    const Landing landing = GetParam();
    QScreen* other = Named(landing.screen);
    ASSERT_TRUE(other);
    expectFitted(laptop, 1);
    const QImage before = picture();

    moveOnto(other);
    expectFitted(other, landing.fitsAt);
    // The lesson goes with the window: it shows what it showed.
    EXPECT_EQ(picture(), before);

    moveOnto(laptop, QPoint(100, 20));
    expectFitted(laptop, 1);
    EXPECT_EQ(picture(), before);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenMove, testing::Values(
    // The frame's 2 + 2 rows leave 764 of 768: 764 / 687 = 1.112.
    Landing{"chromebook1366x768at125", 1.11},
    Landing{"projector1920x1080", 1},        // its own scale of 1 fits
    Landing{"panel1920x1080at150", 1.5},     // 687 x 1.5 = 1030.5 fits in 1080
    Landing{"projector3840x2160at200", 2},   // its own 2 fits
    // The frame's 2 + 2 rows leave 2156 of 2160: 2156 / 687 = 3.138, and
    // 3.14 would take 2161; less than its own 4.
    Landing{"panel3840x2160at400", 3.13}),
    [](const auto& info) { return std::string(info.param.screen); });

}  // namespace
