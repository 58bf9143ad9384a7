#pragma once

#include <QString>

// What the system's print service says before and after a print. Qt alone
// cannot tell a stopped queue, one that refuses jobs or a missing default
// (QPrinter then quietly takes another printer), so each platform asks its
// service itself; the build picks the implementation (CUPS on Linux).
struct DefaultPrinter {
    QString name;     // the queue to print on, when there is no problem
    QString problem;  // otherwise why printing cannot be done, for the pupil
};

// The default printer of this user and whether it can take a job now.
// Never waits long: an absent service is told within a few seconds.
DefaultPrinter FindDefaultPrinter();

// After a job was handed over: why the service refused it, or nothing.
QString JobRefusal();
