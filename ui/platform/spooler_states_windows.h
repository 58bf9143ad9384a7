#pragma once

// What the Windows spooler's answers mean for a print, in the causes the
// pupil is told (print_service_windows.cpp asks, these judge).
#include "ui/platform/print_problem.h"

#include <windows.h>

// Why a printer with this status and these attributes (PRINTER_INFO_2)
// cannot take a job now; None when it can.
PrintProblem PrinterProblem(DWORD status, DWORD attributes);

// A job handed over, as the spooler's lists show it now: `listed` whether
// it is still in the printer's list, with the status of its JOB_INFO, and
// the printer's status and attributes.
struct JobState {
    bool settled = false;  // printed, or it will not print as it is
    PrintProblem problem = PrintProblem::None;
};
JobState JudgeJob(bool listed, DWORD jobStatus, DWORD printerStatus, DWORD printerAttributes);

// Why a call to the spooler or the printer's driver failed, from its
// GetLastError().
PrintProblem FailedCallProblem(DWORD error);

// Whether the printer's port asks the user where to write the print (to a
// file, to a PDF), so that starting the document waits for the user.
bool PortAsksForFile(const wchar_t* port);
