// The shared part of the print services on a worker thread: a service whose calls
// have no time limit of their own is given up when it stays silent, but not
// while it answers or waits for the pupil, and its outcome comes once.
#include "ui/platform/print_service.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::atomic<bool> workEnded = false;

// What a print tells its attempt while it works.
enum class Tells { Nothing, Answered, WaitForPupil };

// Works for about a second, telling the attempt `tells` ten times, and
// ends with `outcome`.
template <Tells tells, PrintProblem outcome>
PrintOutcome WorkASecond(const QImage&, const PrintAttempt& attempt)
{
    for (int tenth = 0; tenth < 10 && !attempt.cancelled(); ++tenth) {
        if constexpr (tells == Tells::Answered) attempt.answered();
        if constexpr (tells == Tells::WaitForPupil) attempt.waitForPupil();
        std::this_thread::sleep_for(100ms);
    }
    workEnded = true;
    return {outcome, QStringLiteral("Queue")};
}

struct SilenceCase {
    const char* name;
    WorkerPrintService::Print work;
    std::chrono::milliseconds longestSilence;
    PrintProblem told;
};

void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }

class Silence : public testing::TestWithParam<SilenceCase> {};

TEST_P(Silence, GivesUpOnlyOnAServiceThatStaysSilent)
{
    workEnded = false;
    WorkerPrintService service(QStringLiteral("Service"), GetParam().work, GetParam().longestSilence, nullptr);
    QSignalSpy finished(&service, &PrintService::finished);
    service.print(QImage(4, 4, QImage::Format_RGB32));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.front().front().value<PrintOutcome>().problem, GetParam().told);
    // The work given up stops at its next look, and its outcome is dropped.
    EXPECT_TRUE(QTest::qWaitFor([] { return workEnded.load(); }, 3000));
    QTest::qWait(300);
    EXPECT_EQ(finished.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Services, Silence, testing::Values(
    SilenceCase{"NeverAnswers", WorkASecond<Tells::Nothing, PrintProblem::None>, 300ms, PrintProblem::NotAnswering},
    SilenceCase{"AnswersAllTheWhile", WorkASecond<Tells::Answered, PrintProblem::PaperOut>, 300ms,
                PrintProblem::PaperOut},
    SilenceCase{"WaitsForThePupil", WorkASecond<Tells::WaitForPupil, PrintProblem::None>, 300ms, PrintProblem::None},
    SilenceCase{"BoundsItsOwnWaits", WorkASecond<Tells::Nothing, PrintProblem::JobRefused>, 0ms,
                PrintProblem::JobRefused}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
