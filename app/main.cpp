#include "app/platform_start.h"
#include "ui/form1.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The installed desktop entry, so that desktops pair the window with it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvane.Orvane"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    PrepareFonts();
    Form1 window;
    ShowMainWindow(window);
    return QApplication::exec();
}
