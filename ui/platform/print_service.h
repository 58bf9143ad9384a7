#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QPainter;

// Why a print did not happen, as the pupil is told it. The texts are the
// same on every platform (print_messages.cpp); each platform reports the
// cause its service gives in these terms.
enum class PrintProblem {
    None,                 // printed: the job went to the printer
    NoService,            // the print service is not running
    NotAnswering,         // the service took the connection but stopped answering
    NoPrinter,            // no printer is set up at all
    NoDefaultPrinter,     // printers exist, none is the default
    NamedPrinterMissing,  // the printer named for this user does not exist
    Stopped,              // the printer is stopped or paused
    Refusing,             // the printer's queue refuses new jobs
    Offline,              // the printer is offline or cannot be reached
    PaperOut,
    PrinterError,         // a jam, no toner, an open door and the like
    DiskFull,             // the print data could not be written for lack of space
    NotSent,              // the data did not reach the printer
    JobRefused,           // the service refused the job it was handed
};

struct PrintOutcome {
    PrintProblem problem = PrintProblem::None;
    QString printer;  // the printer concerned, where one was chosen
};

// The pupil's words for an outcome; empty when it printed. `service` names
// the platform's print service in the texts about the service itself.
QString Explain(const PrintOutcome& outcome, const QString& service);

// What a print running aside may ask: whether the window gave up on it.
class PrintAttempt {
public:
    bool cancelled() const { return cancelled_; }

private:
    friend class PrintService;
    std::atomic<bool> cancelled_ = false;
};

// The print service of the platform; the build picks the implementation
// (CUPS on Linux). print() never blocks the thread it is called on: the
// service is asked on a thread of its own or asynchronously, every wait
// on it is bounded by a few seconds, and `finished` comes back on the
// thread that owns this object, exactly once for every print that was not
// cancelled.
class PrintService : public QObject {
    Q_OBJECT
public:
    // The implementation of this build.
    static PrintService* Create(QObject* parent);

    // The name the messages give the service, e.g. "CUPS".
    virtual QString name() const = 0;

    // Finds the printer to use (this user's default) and whether it can
    // take a job now, then prints the picture on one landscape page of it,
    // as large as fits and centred (PaintOnPage), and tells the outcome:
    // what the service answered to the job, not only that it was sent.
    // One print at a time: a call while one runs is not allowed.
    virtual void print(const QImage& picture) = 0;

    // Stops waiting for the print in progress; no `finished` follows. A job
    // not yet wholly handed over is withdrawn where the service allows it.
    virtual void cancel();

    ~PrintService() override;

signals:
    void finished(const PrintOutcome& outcome);

protected:
    using Work = std::function<PrintOutcome(const PrintAttempt& attempt)>;

    // Runs the work on a thread of its own and emits `finished` with its
    // outcome on this object's thread, unless the print was cancelled or
    // this object is gone by then. The thread is never waited for, so
    // neither a cancel nor the end of the program waits on the service.
    void runAside(Work work);

private:
    struct Running;
    std::shared_ptr<Running> running_;
};

// The picture as large as fits in the page's rectangle, centred.
void PaintOnPage(QPainter& painter, const QRect& page, const QImage& picture);
