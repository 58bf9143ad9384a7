#pragma once

// What CUPS shows of a job handed over, in the causes the pupil is told
// (print_service_linux.cpp asks, this judges), as spooler_states_windows.h
// does for the Windows spooler.
#include "ui/platform/print_problem.h"

#include <QByteArrayList>

// A job as the service lists it now, with the state of its printer: the
// values of job-state, job-state-reasons and printer-state.
struct CupsJobView {
    bool listed = true;  // the service still knows the job
    int jobState = 0;
    QByteArrayList jobReasons;
    int printerState = 0;
};

struct CupsJobState {
    bool settled = false;  // printed, or it will not print as it is
    PrintProblem problem = PrintProblem::None;
};

// `lastLook`: the time given to following the job is over, so whatever it
// shows now counts: still at the printer, or waiting its turn in the queue
// of a printer that works, counts as printed.
CupsJobState JudgeCupsJob(const CupsJobView& view, bool lastLook);
