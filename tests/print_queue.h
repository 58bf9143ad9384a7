#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// The test print queue that scripts/test.sh sets up: a cups-pdf queue whose
// jobs end as PDF files in a directory of this user.
struct TestPrintQueue {
    QString name;    // ORVANE_TEST_PRINTER
    QString pdfDir;  // ORVANE_TEST_PDF_DIR

    // The queue named by the environment; empty with the reason when the
    // test run has none.
    static TestPrintQueue FromEnvironment(QString& whyNone);
    bool isSet() const { return !name.isEmpty(); }

    // The newest job ever handed to the queue (0 for none).
    int newestJob() const;
    // The jobs handed to the queue after `job`.
    std::vector<int> jobsAfter(int job) const;
    // Waits, at most `seconds`, until the job has finished; true when it
    // completed.
    bool waitUntilCompleted(int job, int seconds) const;
    // The PDF file of a finished job, empty when there is none.
    QString pdfOf(int job) const;
    // The job's state (an ipp_jstate_t), 0 when the queue does not list it.
    int stateOf(int job) const;
};

// A queue of the test's own, made with lpadmin from its options (device,
// PPD, error policy) and deleted, with its jobs, when done with. Needs the
// administrator (MayActAsAdministrator); `failure` says why it was not made.
class ScratchQueue {
public:
    ScratchQueue(const QString& name, const QStringList& options);
    ~ScratchQueue();
    ScratchQueue(const ScratchQueue&) = delete;
    ScratchQueue& operator=(const ScratchQueue&) = delete;

    bool made() const { return made_; }
    // Deletes it now, as someone at the print service may.
    bool remove(QString& failure);

    const QString name;
    QString failure;

private:
    bool made_ = false;
};

// Every page of a PDF file as pdftoppm renders it at `dpi`.
std::vector<QImage> RenderPdf(const QString& pdf, int dpi);

// Whether this process may run commands as the administrator: it is root,
// or sudo needs no password. False with the reason when not.
bool MayActAsAdministrator(QString& whyNot);
// Runs a command so, with its output kept when it fails.
bool RunAsAdministrator(const QStringList& command, QString& failure);
