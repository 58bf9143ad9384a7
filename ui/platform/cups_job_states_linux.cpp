#include "ui/platform/cups_job_states_linux.h"

#include <cups/ipp.h>

CupsJobState JudgeCupsJob(const CupsJobView& view, bool lastLook)
{
    // A job the service has passed on and no longer keeps (a service that
    // keeps no history of jobs) is out of its list.
    if (!view.listed) return {true, PrintProblem::None};
    switch (view.jobState) {
    case IPP_JSTATE_COMPLETED: return {true, PrintProblem::None};
    case IPP_JSTATE_CANCELED: return {true, PrintProblem::JobCancelled};
    case IPP_JSTATE_ABORTED: return {true, PrintProblem::JobAborted};
    case IPP_JSTATE_STOPPED: return {true, PrintProblem::Stopped};
    default: break;
    }
    // Waiting in the queue of a printer that has stopped: by someone, or
    // by the service after the printer failed.
    if (view.printerState == IPP_PSTATE_STOPPED) return {true, PrintProblem::Stopped};
    switch (view.jobState) {
    case IPP_JSTATE_HELD:
        // Held until someone lets it go, or until the service tries a
        // failed printer again; only a job still arriving goes on by itself.
        if (view.jobReasons.contains("job-incoming") && !lastLook) break;
        return {true, PrintProblem::NotSent};
    default:
        // At the printer, or waiting its turn behind other pupils' jobs on a
        // printer that works: handed over, as far as anyone can tell, as the
        // Windows spooler has it. Withdrawing a job that waits its turn would
        // lose every print but the first when a class prints at once.
        if (lastLook) return {true, PrintProblem::None};
        break;
    }
    return {};
}
