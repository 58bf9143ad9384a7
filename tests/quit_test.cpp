#include "window_fixture.h"

#include <QTimer>

namespace {

// The program's event loop, run as the program runs it; a loop that the
// window does not end is ended by the guard with a status of its own.
int RunProgramLoop()
{
    constexpr int kNotEnded = 99;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(kNotEnded); });
    guard.start(20000);
    return QCoreApplication::exec();
}

using Quitting = WindowTest;

TEST_F(Quitting, TheQuitButtonEndsTheProgramWithStatusZero)
{
    QTimer::singleShot(0, form.get(), [this] { click(f().Command2); });
    EXPECT_EQ(RunProgramLoop(), 0);
}

struct QuitKeys {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool onTheQuitButton;  // else the focus stays where the program put it
};

void PrintTo(const QuitKeys& c, std::ostream* os) { *os << c.name; }

class QuittingByKeys : public Quitting, public testing::WithParamInterface<QuitKeys> {};

TEST_P(QuittingByKeys, EndTheProgramWithStatusZero)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    if (GetParam().onTheQuitButton) f().Command2->setFocus(Qt::TabFocusReason);
    QTimer::singleShot(0, form.get(), [this] { QTest::keyClick(window, GetParam().key, GetParam().modifiers); });
    EXPECT_EQ(RunProgramLoop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, QuittingByKeys, testing::Values(
    QuitKeys{"CtrlQ", Qt::Key_Q, Qt::ControlModifier, false},
    QuitKeys{"ReturnOnTheQuitButton", Qt::Key_Return, {}, true},
    QuitKeys{"KeypadEnterOnTheQuitButton", Qt::Key_Enter, Qt::KeypadModifier, true}),
    [](const testing::TestParamInfo<QuitKeys>& info) { return std::string(info.param.name); });

TEST_F(Quitting, ClosingTheWindowEndsTheProgramWithStatusZero)
{
    QTimer::singleShot(0, form.get(), [this] { window->close(); });
    EXPECT_EQ(RunProgramLoop(), 0);
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
