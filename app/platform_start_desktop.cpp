#include "app/platform_start.h"

#include <QWidget>

// The desktop's own fonts serve.
void PrepareFonts() {}

void ShowMainWindow(QWidget& window)
{
    window.show();
}
