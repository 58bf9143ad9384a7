#include "app/platform/window_start.h"

#include "ui/form1.h"

// The desktop's own fonts serve.
void PrepareFonts() {}

// At the largest scale at which the window fits on its screen, up to the
// screen's own.
void ShowMainWindow(Form1& window)
{
    window.FitToScreen();
    window.show();
}
