/*
 * Ends the program by stopping Qt's main event loop.
 */
#include "ui/platform/program_end.h"

#include <QCoreApplication>

void EndProgram()
{
    // Returns to the caller first; exec() then returns 0.
    QCoreApplication::exit(0);
}
