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

TEST_F(Quitting, ClosingTheWindowEndsTheProgramWithStatusZero)
{
    QTimer::singleShot(0, form.get(), [this] { window->close(); });
    EXPECT_EQ(RunProgramLoop(), 0);
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
