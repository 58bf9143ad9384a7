// What the spooler's answers mean, for states Wine never shows: its
// printers are always ready and its jobs leave the list at once.
#include "ui/platform/spooler_states_windows.h"

#include <winspool.h>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// GoogleTest finds this printer through argument-dependent lookup, so it has to stay outside the
// unnamed namespace below. With it, a failed comparison names the cause by its number; the cast is
// what lets the stream take the value.
void PrintTo(PrintProblem problem, std::ostream* os) { *os << "PrintProblem " << int(problem); }

namespace {

// One generic lambda serves the three suites, since each case struct has a `name` member.
// GoogleTest puts the result into the test's name, so a name must be unique within its suite, not
// empty, and made of ASCII letters, digits or underscores; a space or hyphen would be rejected
// when the tests are registered.
auto CaseName = [](const auto& info) { return std::string(info.param.name); };

// The rows fill this by position, so the order of the members matters: `status` takes
// PRINTER_STATUS_ bits and `attributes` takes PRINTER_ATTRIBUTE_ bits. Both are DWORD, so the
// compiler would not notice a swap.
struct PrinterCase {
    const char* name;
    DWORD status, attributes;
    PrintProblem expected;
};

// Without this GoogleTest would show the case as raw bytes, pointer included, which says nothing
// to a reader.
void PrintTo(const PrinterCase& c, std::ostream* os) { *os << c.name; }

class PrinterState : public testing::TestWithParam<PrinterCase> {};

TEST_P(PrinterState, GivesTheCause)
{
    EXPECT_EQ(PrinterProblem(GetParam().status, GetParam().attributes), GetParam().expected);
}

// Attributes that are no problem in themselves: with status 0 they must give None, and with
// PRINTER_STATUS_SERVER_UNKNOWN the cause must come from the status.
constexpr DWORD kNetwork = PRINTER_ATTRIBUTE_NETWORK | PRINTER_ATTRIBUTE_SHARED;

// Rows with several bits pin down which cause wins: paused with offline gives Stopped, offline
// with paper out gives Offline, and paper out with error gives PaperOut. Low toner alone is None,
// yet together with NO_TONER it is PrinterError. UsedOffline has status 0, so a check of the
// status alone would miss it.
INSTANTIATE_TEST_SUITE_P(States, PrinterState, testing::Values(
    PrinterCase{"Ready", 0, 0, PrintProblem::None},
    PrinterCase{"ReadyOnTheNetwork", 0, kNetwork, PrintProblem::None},
    PrinterCase{"BusyPrintingWarmingUp", PRINTER_STATUS_PRINTING | PRINTER_STATUS_BUSY | PRINTER_STATUS_WARMING_UP
        | PRINTER_STATUS_IO_ACTIVE | PRINTER_STATUS_PROCESSING | PRINTER_STATUS_WAITING, 0, PrintProblem::None},
    PrinterCase{"TonerLowPowerSaveManualFeed", PRINTER_STATUS_TONER_LOW | PRINTER_STATUS_POWER_SAVE
        | PRINTER_STATUS_MANUAL_FEED, 0, PrintProblem::None},
    PrinterCase{"Paused", PRINTER_STATUS_PAUSED, 0, PrintProblem::Stopped},
    PrinterCase{"PausedAndOffline", PRINTER_STATUS_PAUSED | PRINTER_STATUS_OFFLINE, 0, PrintProblem::Stopped},
    PrinterCase{"BeingDeleted", PRINTER_STATUS_PENDING_DELETION, 0, PrintProblem::Refusing},
    PrinterCase{"Offline", PRINTER_STATUS_OFFLINE, 0, PrintProblem::Offline},
    PrinterCase{"NotAvailable", PRINTER_STATUS_NOT_AVAILABLE, 0, PrintProblem::Offline},
    PrinterCase{"ServerUnknown", PRINTER_STATUS_SERVER_UNKNOWN, kNetwork, PrintProblem::Offline},
    PrinterCase{"UsedOffline", 0, PRINTER_ATTRIBUTE_WORK_OFFLINE, PrintProblem::Offline},
    PrinterCase{"OfflineWithPaperOut", PRINTER_STATUS_OFFLINE | PRINTER_STATUS_PAPER_OUT, 0, PrintProblem::Offline},
    PrinterCase{"PaperOut", PRINTER_STATUS_PAPER_OUT, 0, PrintProblem::PaperOut},
    PrinterCase{"PaperOutInError", PRINTER_STATUS_PAPER_OUT | PRINTER_STATUS_ERROR, 0, PrintProblem::PaperOut},
    PrinterCase{"Error", PRINTER_STATUS_ERROR, 0, PrintProblem::PrinterError},
    PrinterCase{"PaperJam", PRINTER_STATUS_PAPER_JAM, 0, PrintProblem::PrinterError},
    PrinterCase{"PaperProblem", PRINTER_STATUS_PAPER_PROBLEM, 0, PrintProblem::PrinterError},
    PrinterCase{"NoToner", PRINTER_STATUS_NO_TONER | PRINTER_STATUS_TONER_LOW, 0, PrintProblem::PrinterError},
    PrinterCase{"DoorOpen", PRINTER_STATUS_DOOR_OPEN, 0, PrintProblem::PrinterError},
    PrinterCase{"NeedsSomeone", PRINTER_STATUS_USER_INTERVENTION, 0, PrintProblem::PrinterError},
    PrinterCase{"OutputBinFull", PRINTER_STATUS_OUTPUT_BIN_FULL, 0, PrintProblem::PrinterError},
    PrinterCase{"OutOfMemory", PRINTER_STATUS_OUT_OF_MEMORY, 0, PrintProblem::PrinterError},
    PrinterCase{"CannotPrintThePage", PRINTER_STATUS_PAGE_PUNT, 0, PrintProblem::PrinterError}),
    CaseName);

// `job`, `printer` and `attributes` are adjacent DWORDs filled by position, in the order in which
// JudgeJob takes them. JOB_STATUS_ bits belong in the first and PRINTER_STATUS_ bits in the
// second.
struct JobCase {
    const char* name;
    bool listed;
    DWORD job, printer, attributes;
    // False means the job has to be looked at again, and those rows all expect None. True with
    // None means printed; true with another cause means it will not print as things stand.
    bool settled;
    PrintProblem expected;
};

void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }

class JobAfterHandOver : public testing::TestWithParam<JobCase> {};

TEST_P(JobAfterHandOver, IsJudged)
{
    const JobCase& c = GetParam();
    // Both parts of the answer are checked, because None alone cannot tell a printed job from one
    // still waiting.
    const JobState state = JudgeJob(c.listed, c.job, c.printer, c.attributes);
    EXPECT_EQ(state.settled, c.settled);
    EXPECT_EQ(state.problem, c.expected);
}

// PRINTED with DELETING counts as printed while DELETING alone is NotSent, so the printed bit has
// to be weighed first. Likewise JOB_STATUS_PRINTING does not keep a job unsettled once an error
// bit is set beside it. A job status of 0 is followed further on a ready printer, but is settled
// as Stopped on a paused one.
INSTANTIATE_TEST_SUITE_P(Jobs, JobAfterHandOver, testing::Values(
    // Still on its way: followed further.
    JobCase{"Spooling", true, JOB_STATUS_SPOOLING, 0, 0, false, PrintProblem::None},
    JobCase{"Printing", true, JOB_STATUS_PRINTING, PRINTER_STATUS_PRINTING | PRINTER_STATUS_BUSY, 0, false,
            PrintProblem::None},
    JobCase{"Waiting", true, 0, 0, 0, false, PrintProblem::None},
    JobCase{"Restarted", true, JOB_STATUS_RESTART, 0, 0, false, PrintProblem::None},
    JobCase{"WaitingWhileTonerIsLow", true, 0, PRINTER_STATUS_TONER_LOW, 0, false, PrintProblem::None},
    // Printed.
    JobCase{"GoneFromTheList", false, 0, 0, 0, true, PrintProblem::None},
    JobCase{"Printed", true, JOB_STATUS_PRINTED, 0, 0, true, PrintProblem::None},
    JobCase{"PrintedAndBeingDeleted", true, JOB_STATUS_PRINTED | JOB_STATUS_DELETING, 0, 0, true, PrintProblem::None},
    JobCase{"SentToThePrinter", true, JOB_STATUS_COMPLETE, 0, 0, true, PrintProblem::None},
    // Will not print as it is.
    JobCase{"PaperOut", true, JOB_STATUS_PAPEROUT | JOB_STATUS_PRINTING, 0, 0, true, PrintProblem::PaperOut},
    JobCase{"Offline", true, JOB_STATUS_OFFLINE | JOB_STATUS_PRINTING, 0, 0, true, PrintProblem::Offline},
    JobCase{"OfflineInError", true, JOB_STATUS_OFFLINE | JOB_STATUS_ERROR, 0, 0, true, PrintProblem::Offline},
    JobCase{"Error", true, JOB_STATUS_ERROR | JOB_STATUS_PRINTING, 0, 0, true, PrintProblem::PrinterError},
    JobCase{"NeedsSomeone", true, JOB_STATUS_USER_INTERVENTION, 0, 0, true, PrintProblem::PrinterError},
    JobCase{"DriverCannotPrintIt", true, JOB_STATUS_BLOCKED_DEVQ, 0, 0, true, PrintProblem::JobRefused},
    JobCase{"DeletedBeforePrinting", true, JOB_STATUS_DELETING, 0, 0, true, PrintProblem::NotSent},
    JobCase{"Deleted", true, JOB_STATUS_DELETED, 0, 0, true, PrintProblem::NotSent},
    JobCase{"Paused", true, JOB_STATUS_PAUSED, 0, 0, true, PrintProblem::Stopped},
    // Waiting on a printer that has stopped or failed since it was asked.
    JobCase{"PrinterPaused", true, 0, PRINTER_STATUS_PAUSED, 0, true, PrintProblem::Stopped},
    JobCase{"PrinterOffline", true, JOB_STATUS_PRINTING, PRINTER_STATUS_OFFLINE, 0, true, PrintProblem::Offline},
    JobCase{"PrinterUsedOffline", true, 0, 0, PRINTER_ATTRIBUTE_WORK_OFFLINE, true, PrintProblem::Offline},
    JobCase{"PrinterPaperOut", true, JOB_STATUS_PRINTING, PRINTER_STATUS_PAPER_OUT, 0, true, PrintProblem::PaperOut},
    JobCase{"PrinterJammed", true, JOB_STATUS_PRINTING, PRINTER_STATUS_PAPER_JAM, 0, true,
            PrintProblem::PrinterError},
    // The job's own state says more than the printer's.
    JobCase{"PaperOutOnAPausedPrinter", true, JOB_STATUS_PAPEROUT, PRINTER_STATUS_PAUSED, 0, true,
            PrintProblem::PaperOut}),
    CaseName);

// Each cause with the errors of a failed call that lead to it.
struct CallCase {
    const char* name;
    // Every error here must lead to the same cause. An empty list would pass without checking
    // anything.
    std::vector<DWORD> errors;
    PrintProblem expected;
};

void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

class FailedCall : public testing::TestWithParam<CallCase> {};

TEST_P(FailedCall, GivesTheCause)
{
    // EXPECT_EQ carries on after a failure, so the remaining errors of the case are still tried;
    // the added text tells which one failed.
    for (const DWORD error : GetParam().errors)
        EXPECT_EQ(FailedCallProblem(error), GetParam().expected) << "error " << error;
}

// ERROR_GEN_FAILURE stands in the last row for errors without a cause of their own, which must end
// as NotSent rather than None.
INSTANTIATE_TEST_SUITE_P(Errors, FailedCall, testing::Values(
    // The default printer was removed or renamed after it was looked up.
    CallCase{"PrinterGone", {ERROR_INVALID_PRINTER_NAME, ERROR_PRINTER_DELETED}, PrintProblem::NoDefaultPrinter},
    // The spool folder or the spool file.
    CallCase{"DiskFull", {ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL}, PrintProblem::DiskFull},
    CallCase{"NotAllowedToPrintThere", {ERROR_ACCESS_DENIED}, PrintProblem::JobRefused},
    CallCase{"QueueFull", {ERROR_PRINTQ_FULL}, PrintProblem::Refusing},
    // A print server or a shared printer that cannot be reached.
    CallCase{"OtherComputerGone", {RPC_S_SERVER_UNAVAILABLE, RPC_S_CALL_FAILED, ERROR_BAD_NETPATH,
                                   ERROR_NETNAME_DELETED}, PrintProblem::Offline},
    // The file dialog of a printer that prints to a file, cancelled; the
    // driver short of memory; anything else.
    CallCase{"AnythingElse", {ERROR_CANCELLED, ERROR_NOT_ENOUGH_MEMORY, ERROR_GEN_FAILURE}, PrintProblem::NotSent}),
    CaseName);

TEST(Port, AsksForAFileOnlyForFilesAndPdfs)
{
    EXPECT_TRUE(PortAsksForFile(L"PORTPROMPT:"));
    EXPECT_TRUE(PortAsksForFile(L"FILE:"));
    // A printer can have several ports, separated by commas. Comparing the whole string with
    // "FILE:" would miss this one.
    EXPECT_TRUE(PortAsksForFile(L"LPT1:,FILE:"));
    EXPECT_FALSE(PortAsksForFile(L"USB001"));
    EXPECT_FALSE(PortAsksForFile(L"WSD-7f3a"));
    // PDF in a port's name is not enough to count as asking for a file.
    EXPECT_FALSE(PortAsksForFile(L"CUPS:OrvaneTestPDF"));
    EXPECT_FALSE(PortAsksForFile(L"nul:"));
    // A null port name is valid input and answers false.
    EXPECT_FALSE(PortAsksForFile(nullptr));
}

}  // namespace
