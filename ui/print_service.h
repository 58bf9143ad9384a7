#pragma once

#include <QString>

// What the print service (CUPS) says before and after a print. Qt alone
// cannot tell a stopped queue, one that refuses jobs or a missing default
// (QPrinter then quietly takes another printer), so libcups is asked.
struct DefaultPrinter {
    QString name;     // the queue to print on, when there is no problem
    QString problem;  // otherwise why printing cannot be done, for the pupil
};

// The default printer of this user (PRINTER and LPDEST count, as in every
// CUPS program) and whether it can take a job now. Never waits long: an
// absent service is told within a few seconds.
DefaultPrinter FindDefaultPrinter();

// After a job was handed over: why the service refused it, or nothing.
QString JobRefusal();
