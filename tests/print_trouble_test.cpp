// Prints to services and printers that misbehave: each ends within a bound
// in the message for what went wrong, never in silence, and leaves no job
// behind that could still print, so that printing again prints one copy.
#include "print_fixture.h"
#include "stalling_print_service.h"

#include "ui/platform/cups_job_states_linux.h"

#include <QTemporaryFile>

#include <cups/cups.h>

#include <memory>
#include <optional>

namespace {

// The PPD that scripts/cups-test-queue.sh gives the test queue.
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd");
// A backend that fails at once: a serial port that is not there.
const QString kFailingDevice = QStringLiteral("serial:/dev/orvane-no-such-port");
// A backend that hangs: a network printer that never takes the connection
// (nothing listens there; the backend tries again and again).
const QString kHangingDevice = QStringLiteral("socket://127.0.0.1:1");

// The longest a print may take to end here: the longest silence of the
// service, then following the job, with room to spare.
constexpr qint64 kBoundMs = 20000;

enum class Trouble {
    StopsTakingTheDocument,  // a service of the test's own
    TakesPartOfTheDocument,  // a service of the test's own
    WithholdsTheAnswer,      // a service of the test's own
    HandshakeNeverEnds,      // CUPS_ENCRYPTION asks for encryption from a service that says nothing
    BackendFails,            // a queue whose backend fails, under an error policy
    BackendHangs,            // a queue whose backend hangs with the job
    JobAheadHangs,           // the same, with the pupil's job waiting behind another
    QueueDeletedMeanwhile,   // a queue deleted while the job is at its printer
};

struct TroubleCase {
    const char* name;
    Trouble trouble;
    const char* setting;  // the error policy, or the encryption asked for
    // The first line of the message, %1 the printer's name; empty when the
    // job counts as printed.
    const char* told;
    bool mayHavePrinted;  // the service may have printed the page before it fell silent
};

void PrintTo(const TroubleCase& c, std::ostream* os) { *os << c.name; }

const char* const kNotAnsweringLine = "印刷サービス（CUPS）が応答しません。";

StallingPrintService::Kind StandIn(Trouble trouble)
{
    switch (trouble) {
    case Trouble::StopsTakingTheDocument: return StallingPrintService::StopsTakingTheDocument;
    case Trouble::TakesPartOfTheDocument: return StallingPrintService::TakesPartOfTheDocument;
    default: return StallingPrintService::WithholdsTheAnswer;
    }
}

class PrintTrouble : public PrintTest, public testing::WithParamInterface<TroubleCase> {
protected:
    void TearDown() override
    {
        if (!savedEncryption_.isNull()) qputenv("CUPS_ENCRYPTION", savedEncryption_);
        else qunsetenv("CUPS_ENCRYPTION");
        scratch_.reset();
        PrintTest::TearDown();
    }

    // A queue of its own for the case, named after the test queue.
    bool makeQueue(const QString& device, const QString& policy, QString& whyNot)
    {
        scratch_ = std::make_unique<ScratchQueue>(
            queue.name + QString::fromLatin1(GetParam().name),
            QStringList{"-v", device, "-P", kPpd, "-o", "printer-error-policy=" + policy});
        whyNot = scratch_->failure;
        troubled_ = {scratch_->name, queue.pdfDir};
        return scratch_->made();
    }

    // Hands the queue a job of someone else's, and waits until its printer
    // is at it.
    int jobAhead()
    {
        QTemporaryFile text;
        if (!text.open()) return 0;
        text.write("ahead\n");
        text.flush();
        const int job = cupsPrintFile(troubled_.name.toUtf8().constData(), text.fileName().toLocal8Bit().constData(),
                                      "ahead", 0, nullptr);
        const bool atIt = QTest::qWaitFor([&] { return troubled_.stateOf(job) == IPP_JSTATE_PROCESSING; }, 10000);
        return atIt ? job : 0;
    }

    std::unique_ptr<ScratchQueue> scratch_;
    TestPrintQueue troubled_;  // the queue printed to
    QByteArray savedEncryption_ = qgetenv("CUPS_ENCRYPTION");
};

TEST_P(PrintTrouble, EndsInItsMessageAndLeavesNothingToPrintLater)
{
    const TroubleCase c = GetParam();
    if (!queue.isSet()) GTEST_SKIP() << whyNoQueue.toStdString();
    const QString real = QString::fromUtf8(cupsServer());
    troubled_ = queue;
    std::unique_ptr<StallingPrintService> service;
    QString whyNot;
    int ahead = 0;
    switch (c.trouble) {
    case Trouble::StopsTakingTheDocument:
    case Trouble::TakesPartOfTheDocument:
    case Trouble::WithholdsTheAnswer:
        if (!real.startsWith('/')) GTEST_SKIP() << "needs the print service's local socket";
        service = std::make_unique<StallingPrintService>(StandIn(c.trouble), real);
        break;
    case Trouble::HandshakeNeverEnds:
        service = std::make_unique<StallingPrintService>(StallingPrintService::NeverAnswers);
        qputenv("CUPS_ENCRYPTION", c.setting);
        break;
    case Trouble::BackendFails:
        if (!makeQueue(kFailingDevice, QString::fromLatin1(c.setting), whyNot)) GTEST_SKIP() << whyNot.toStdString();
        break;
    case Trouble::BackendHangs:
    case Trouble::QueueDeletedMeanwhile:
        if (!makeQueue(kHangingDevice, QString::fromLatin1(c.setting), whyNot)) GTEST_SKIP() << whyNot.toStdString();
        break;
    case Trouble::JobAheadHangs:
        if (!makeQueue(kHangingDevice, QString::fromLatin1(c.setting), whyNot)) GTEST_SKIP() << whyNot.toStdString();
        ahead = jobAhead();
        ASSERT_NE(ahead, 0) << "the job ahead did not reach the printer";
        break;
    }
    if (service) {
        ASSERT_FALSE(service->path().isEmpty());
    }
    useDefaultPrinter(troubled_.name);
    const int before = troubled_.newestJob();

    // The queue goes while the pupil's job is at its printer.
    QTimer deleteTheQueue;
    bool deleted = false;
    if (c.trouble == Trouble::QueueDeletedMeanwhile) {
        QObject::connect(&deleteTheQueue, &QTimer::timeout, [&] {
            const std::vector<int> jobs = troubled_.jobsAfter(std::max(before, ahead));
            if (deleted || jobs.empty() || troubled_.stateOf(jobs.front()) != IPP_JSTATE_PROCESSING) return;
            QString failure;
            deleted = scratch_->remove(failure);
            EXPECT_TRUE(deleted) << failure.toStdString();
        });
        deleteTheQueue.start(50);
    }
    {
        std::optional<PrintServiceAt> there;
        if (service) there.emplace(service->path());
        clickPrint(QStringLiteral("山本"));
    }
    const std::vector<int> jobs = troubled_.jobsAfter(std::max(before, ahead));
    deleteTheQueue.stop();

    EXPECT_LT(endedAfterMs, kBoundMs);
    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(f().Label7->text(), QStringLiteral("名前：山本"));
    if (c.trouble == Trouble::QueueDeletedMeanwhile) {
        EXPECT_TRUE(deleted) << "the job never reached the printer";
    }
    const QString told = QString::fromUtf8(c.told).arg(troubled_.name);
    if (told.isEmpty()) {
        // Handed over: the job is at the printer, or waits its turn behind
        // the job ahead, once.
        EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(troubled_.stateOf(jobs[0]), ahead ? IPP_JSTATE_PENDING : IPP_JSTATE_PROCESSING);
        if (ahead) {
            EXPECT_EQ(troubled_.stateOf(ahead), IPP_JSTATE_PROCESSING);
        }
        return;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(messages[0].text.section('\n', 0, 0), told) << messages[0].text.toStdString();
    // At most the one job, and none left to print later: what did not print
    // was withdrawn, or ended so at the service.
    EXPECT_LE(jobs.size(), 1u);
    for (int job : jobs) {
        const int state = troubled_.stateOf(job);
        EXPECT_TRUE(state == 0 || state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED
                    || (c.mayHavePrinted && state == IPP_JSTATE_COMPLETED))
            << "job " << job << " is left in state " << state;
    }
    // Someone else's job is not the program's to withdraw.
    if (ahead) {
        EXPECT_EQ(troubled_.stateOf(ahead), IPP_JSTATE_PROCESSING);
    }
}

INSTANTIATE_TEST_SUITE_P(Troubles, PrintTrouble, testing::Values(
    TroubleCase{"StopsTakingTheDocument", Trouble::StopsTakingTheDocument, "", kNotAnsweringLine, false},
    TroubleCase{"TakesPartOfTheDocument", Trouble::TakesPartOfTheDocument, "", kNotAnsweringLine, false},
    TroubleCase{"WithholdsTheAnswer", Trouble::WithholdsTheAnswer, "", kNotAnsweringLine, true},
    TroubleCase{"HandshakeRequiredNeverEnds", Trouble::HandshakeNeverEnds, "Required", kNotAnsweringLine, false},
    TroubleCase{"HandshakeAlwaysNeverEnds", Trouble::HandshakeNeverEnds, "Always", kNotAnsweringLine, false},
    TroubleCase{"BackendFailsAndTheJobIsAborted", Trouble::BackendFails, "abort-job",
                "印刷できませんでした: プリンター「%1」で印刷が中止されました。", false},
    TroubleCase{"BackendFailsAndTheJobWaitsToRetry", Trouble::BackendFails, "retry-job",
                "印刷できませんでした: 印刷データをプリンター「%1」に送れませんでした。", false},
    TroubleCase{"BackendFailsAndThePrinterStops", Trouble::BackendFails, "stop-printer",
                "プリンター「%1」は停止しています。", false},
    TroubleCase{"BackendHangsWithTheJob", Trouble::BackendHangs, "abort-job", "", false},
    TroubleCase{"JobAheadHangs", Trouble::JobAheadHangs, "abort-job", "", false},
    TroubleCase{"QueueDeletedMeanwhile", Trouble::QueueDeletedMeanwhile, "abort-job",
                "使うように指定されたプリンター「%1」はありません。", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct JudgedCase {
    const char* name;
    CupsJobView view;
    bool lastLook;
    CupsJobState judged;
};

void PrintTo(const JudgedCase& c, std::ostream* os) { *os << c.name; }

class CupsJob : public testing::TestWithParam<JudgedCase> {};

// What the service shows of a job, also where a real queue seldom shows it.
TEST_P(CupsJob, IsJudgedByWhatTheServiceShows)
{
    const CupsJobState judged = JudgeCupsJob(GetParam().view, GetParam().lastLook);
    EXPECT_EQ(judged.settled, GetParam().judged.settled);
    EXPECT_EQ(judged.problem, GetParam().judged.problem);
}

const CupsJobState kOnItsWay{false, PrintProblem::None};
const CupsJobState kPrinted{true, PrintProblem::None};

INSTANTIATE_TEST_SUITE_P(States, CupsJob, testing::Values(
    JudgedCase{"Completed", {true, IPP_JSTATE_COMPLETED, {}, IPP_PSTATE_IDLE}, false, kPrinted},
    JudgedCase{"NoLongerKept", {false, 0, {}, IPP_PSTATE_IDLE}, false, kPrinted},
    JudgedCase{"Processing", {true, IPP_JSTATE_PROCESSING, {"job-printing"}, IPP_PSTATE_PROCESSING}, false,
               kOnItsWay},
    JudgedCase{"ProcessingAtTheLastLook", {true, IPP_JSTATE_PROCESSING, {}, IPP_PSTATE_PROCESSING}, true, kPrinted},
    JudgedCase{"Pending", {true, IPP_JSTATE_PENDING, {}, IPP_PSTATE_PROCESSING}, false, kOnItsWay},
    JudgedCase{"WaitingItsTurnAtTheLastLook", {true, IPP_JSTATE_PENDING, {}, IPP_PSTATE_PROCESSING}, true, kPrinted},
    JudgedCase{"StillArriving", {true, IPP_JSTATE_HELD, {"job-incoming"}, IPP_PSTATE_IDLE}, false, kOnItsWay},
    JudgedCase{"HeldForAuthentication", {true, IPP_JSTATE_HELD, {"cups-held-for-authentication"}, IPP_PSTATE_IDLE},
               false, {true, PrintProblem::NotSent}},
    JudgedCase{"HeldUntilLater", {true, IPP_JSTATE_HELD, {"job-hold-until-specified"}, IPP_PSTATE_IDLE}, false,
               {true, PrintProblem::NotSent}},
    JudgedCase{"PendingOnAStoppedPrinter", {true, IPP_JSTATE_PENDING, {"printer-stopped"}, IPP_PSTATE_STOPPED}, false,
               {true, PrintProblem::Stopped}},
    JudgedCase{"Stopped", {true, IPP_JSTATE_STOPPED, {}, IPP_PSTATE_STOPPED}, false, {true, PrintProblem::Stopped}},
    JudgedCase{"Cancelled", {true, IPP_JSTATE_CANCELED, {"job-canceled-by-user"}, IPP_PSTATE_IDLE}, false,
               {true, PrintProblem::JobCancelled}},
    JudgedCase{"Aborted", {true, IPP_JSTATE_ABORTED, {"aborted-by-system"}, IPP_PSTATE_IDLE}, false,
               {true, PrintProblem::JobAborted}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
