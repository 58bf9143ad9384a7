/*
 * Asks CUPS about the jobs of one print queue, and runs command-line tools to manage queues and
 * render PDFs. Job queries fetch a fresh list each time, so a test notes the newest id before
 * printing and asks for later ids afterwards. Queue changes go through one runner that uses sudo
 * unless the process is already root, and report failure as text. Nothing here throws on failure:
 * callers get false, 0 or something empty.
 */
#include "print_queue.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>
#include <unistd.h>

#include <algorithm>

namespace {

// The queue's jobs as (id, state), finished ones too.
std::vector<std::pair<int, ipp_jstate_t>> Jobs(const QString& queue)
{
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users. A failed query gives a count of -1, so the loop is
    // skipped and the list is empty, just as for a queue without jobs.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<std::pair<int, ipp_jstate_t>> listed;
    for (int i = 0; i < count; ++i) listed.emplace_back(jobs[i].id, jobs[i].state);
    cupsFreeJobs(count, jobs);
    return listed;
}

// True only for a normal exit with code 0 within 30 seconds. Error output is merged into `output`,
// so a failure message can quote it.
bool Run(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(30000);
    if (!finished) process.kill();
    if (output) *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

TestPrintQueue TestPrintQueue::FromEnvironment(QString& whyNone)
{
    TestPrintQueue queue{qEnvironmentVariable("ORVANE_TEST_PRINTER"), qEnvironmentVariable("ORVANE_TEST_PDF_DIR")};
    if (!queue.isSet()) {
        whyNone = qEnvironmentVariable("ORVANE_TEST_PRINT_SKIP",
                                       QStringLiteral("ORVANE_TEST_PRINTER is not set: run scripts/test.sh, which "
                                                      "sets up the test print queue"));
    }
    return queue;
}

int TestPrintQueue::newestJob() const
{
    int newest = 0;
    for (auto [id, state] : Jobs(name)) newest = std::max(newest, id);
    return newest;
}

// Ids grow with each job: with 7 as the newest before a print, jobs 8 and 9 are returned, in that
// order.
std::vector<int> TestPrintQueue::jobsAfter(int job) const
{
    std::vector<int> later;
    for (auto [id, state] : Jobs(name))
        if (id > job) later.push_back(id);
    std::sort(later.begin(), later.end());
    return later;
}

bool TestPrintQueue::waitUntilCompleted(int job, int seconds) const
{
    for (int tenths = 0; tenths < seconds * 10; ++tenths) {
        // States from canceled upwards are final, so a canceled or aborted job returns false at
        // once instead of using up the time.
        for (auto [id, state] : Jobs(name))
            if (id == job && state >= IPP_JSTATE_CANCELED) return state == IPP_JSTATE_COMPLETED;
        QTest::qWait(100);
    }
    return false;
}

QString TestPrintQueue::pdfOf(int job) const
{
    const QDir dir(pdfDir);
    // The hyphen after the number keeps job 12 from matching the file of job 120.
    const QStringList found = dir.entryList({QStringLiteral("job_%1-*.pdf").arg(job)}, QDir::Files);
    return found.size() == 1 ? dir.filePath(found.first()) : QString();
}

int TestPrintQueue::stateOf(int job) const
{
    for (auto [id, state] : Jobs(name))
        if (id == job) return state;
    return 0;
}

ScratchQueue::ScratchQueue(const QString& name, const QStringList& options) : name(name)
{
    // `-E` must follow `-p`: there it enables the queue and accepts jobs, while before it it would
    // ask for encryption.
    made_ = MayActAsAdministrator(failure)
        && RunAsAdministrator(QStringList{"lpadmin", "-p", name} + options + QStringList{"-E"}, failure);
}

ScratchQueue::~ScratchQueue()
{
    QString ignored;
    if (made_) remove(ignored);
}

bool ScratchQueue::remove(QString& failure)
{
    if (!made_) return true;
    // A failed deletion leaves `made_` true, so the destructor tries once more.
    made_ = !RunAsAdministrator({"lpadmin", "-x", name}, failure);
    return !made_;
}

std::vector<QImage> RenderPdf(const QString& pdf, int dpi)
{
    QTemporaryDir dir;
    std::vector<QImage> pages;
    if (!Run(QStringLiteral("pdftoppm"), {"-r", QString::number(dpi), "-png", pdf, dir.filePath("page")})) return pages;
    // pdftoppm pads page numbers with zeros, so name order is page order.
    for (const QString& file : QDir(dir.path()).entryList({"page*.png"}, QDir::Files, QDir::Name))
        pages.push_back(QImage(dir.filePath(file)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

bool MayActAsAdministrator(QString& whyNot)
{
    if (geteuid() == 0 || Run(QStringLiteral("sudo"), {"-n", "true"})) return true;
    whyNot = QStringLiteral("needs root or sudo without a password to stop and restart the test queue");
    return false;
}

bool RunAsAdministrator(const QStringList& command, QString& failure)
{
    QString output;
    // `-n` makes sudo fail rather than wait for a password.
    const bool ran = geteuid() == 0 ? Run(command.first(), command.mid(1), &output)
                                    : Run(QStringLiteral("sudo"), QStringList{"-n"} + command, &output);
    if (!ran) failure = command.join(' ') + QStringLiteral(" failed: ") + output;
    return ran;
}
