#include "ui/platform/spooler_states_windows.h"

#include <winspool.h>

#include <cwchar>

PrintProblem PrinterProblem(DWORD status, DWORD attributes)
{
    if (status & PRINTER_STATUS_PAUSED) return PrintProblem::Stopped;
    if (status & PRINTER_STATUS_PENDING_DELETION) return PrintProblem::Refusing;
    // "Use printer offline" is the user's choice; the others are what the
    // spooler found out.
    if ((status & (PRINTER_STATUS_OFFLINE | PRINTER_STATUS_NOT_AVAILABLE | PRINTER_STATUS_SERVER_UNKNOWN))
        || (attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE))
        return PrintProblem::Offline;
    if (status & PRINTER_STATUS_PAPER_OUT) return PrintProblem::PaperOut;
    // Low toner, warming up, power saving and manual feed do not stop a print.
    if (status & (PRINTER_STATUS_ERROR | PRINTER_STATUS_PAPER_JAM | PRINTER_STATUS_PAPER_PROBLEM
                  | PRINTER_STATUS_NO_TONER | PRINTER_STATUS_DOOR_OPEN | PRINTER_STATUS_USER_INTERVENTION
                  | PRINTER_STATUS_OUTPUT_BIN_FULL | PRINTER_STATUS_OUT_OF_MEMORY | PRINTER_STATUS_PAGE_PUNT))
        return PrintProblem::PrinterError;
    return PrintProblem::None;
}

JobState JudgeJob(bool listed, DWORD jobStatus, DWORD printerStatus, DWORD printerAttributes)
{
    // A job the spooler has passed on and no longer keeps is out of its list.
    if (!listed || (jobStatus & (JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE))) return {true, PrintProblem::None};
    if (jobStatus & JOB_STATUS_PAPEROUT) return {true, PrintProblem::PaperOut};
    if (jobStatus & JOB_STATUS_OFFLINE) return {true, PrintProblem::Offline};
    if (jobStatus & (JOB_STATUS_ERROR | JOB_STATUS_USER_INTERVENTION)) return {true, PrintProblem::PrinterError};
    // The driver cannot print it.
    if (jobStatus & JOB_STATUS_BLOCKED_DEVQ) return {true, PrintProblem::JobRefused};
    // Deleted before it was printed: by someone at the queue, or the spooler.
    if (jobStatus & (JOB_STATUS_DELETING | JOB_STATUS_DELETED)) return {true, PrintProblem::NotSent};
    if (jobStatus & JOB_STATUS_PAUSED) return {true, PrintProblem::Stopped};
    // Waiting in the queue of a printer that has since stopped or failed.
    if (const PrintProblem printer = PrinterProblem(printerStatus, printerAttributes); printer != PrintProblem::None)
        return {true, printer};
    return {};
}

PrintProblem FailedCallProblem(DWORD error)
{
    switch (error) {
    case ERROR_INVALID_PRINTER_NAME:
    case ERROR_PRINTER_DELETED:
        return PrintProblem::NoDefaultPrinter;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return PrintProblem::DiskFull;
    case ERROR_ACCESS_DENIED:
        return PrintProblem::JobRefused;
    case ERROR_PRINTQ_FULL:
        return PrintProblem::Refusing;
    // A printer shared by another computer that cannot be reached.
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case RPC_S_SERVER_UNAVAILABLE:
    case RPC_S_CALL_FAILED:
        return PrintProblem::Offline;
    default:
        return PrintProblem::NotSent;
    }
}

bool PortAsksForFile(const wchar_t* port)
{
    // The PDF and XPS printers of Windows print to PORTPROMPT:, print to
    // file to FILE:; a printer may list several ports, comma-separated.
    if (!port) return false;
    return std::wcsstr(port, L"PORTPROMPT:") || std::wcsstr(port, L"FILE:");
}
