/*
 * Starts the window under a watch for failures, then runs the event loop.
 */
#include "app/platform/window_start.h"
#include "app/start_up.h"
#include "ui/application.h"
#include "ui/form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Must precede QApplication, whose constructor already aborts when no platform plug-in loads.
    StartUpWatch startUp;
    QApplication app(argc, argv);
    SetUpApplication(app);
    PrepareFonts();
    Form1 window;
    startUp.watchUntilPainted(&window);
    ShowMainWindow(window);
    return QApplication::exec();
}
