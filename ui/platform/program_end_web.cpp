// The page shows that the program has ended, and a way to start it again,
// when the module's orvaneEnded is called.
#include "ui/platform/program_end.h"

#include <QApplication>

#include <emscripten/val.h>

void EndProgram()
{
    QApplication::closeAllWindows();
    const emscripten::val ended = emscripten::val::module_property("orvaneEnded");
    if (!ended.isUndefined()) ended();
}
