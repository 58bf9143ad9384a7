#pragma once

#include "ui/platform/print_problem.h"

#include <QImage>
#include <QMarginsF>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>

class QPainter;

struct PrintOutcome {
    PrintProblem problem = PrintProblem::None;
    QString printer;  // the printer concerned, where one was chosen
};

// The pupil's words for an outcome; empty when it printed. `service` names
// the platform's print service in the texts about the service itself.
QString Explain(const PrintOutcome& outcome, const QString& service);

// What a print on a worker thread may ask, whether the window gave up on it,
// and tell: that the service answered, on a service whose silence is
// watched (runOnWorker).
class PrintAttempt {
public:
    bool cancelled() const { return cancelled_; }
    // The service answered; the silence allowed starts anew.
    void answered() const { lastAnswer_ = Now(); }
    // What follows waits for the pupil, in a dialog of the service's own,
    // not for the service: no silence counts until the next answer.
    void waitForPupil() const { lastAnswer_ = kPupilsTurn; }

private:
    friend class PrintService;
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::rep kPupilsTurn = std::numeric_limits<Clock::rep>::max();
    static Clock::rep Now() { return Clock::now().time_since_epoch().count(); }
    // How long the service has been silent.
    Clock::duration silence() const
    {
        const Clock::rep last = lastAnswer_;
        return last == kPupilsTurn ? Clock::duration::zero() : Clock::duration(Now() - last);
    }

    std::atomic<bool> cancelled_ = false;
    mutable std::atomic<Clock::rep> lastAnswer_ = Now();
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

    // Runs the work on a worker thread and emits `finished` with its
    // outcome on this object's thread, unless the print was cancelled or
    // this object is gone by then. The thread is never waited for, so
    // neither a cancel nor the end of the program waits on the service.
    // With a `longestSilence`, for a service whose calls have no time limit
    // of their own, a print during which the service has not answered for
    // that long is given up (the work sees it cancelled) and told as one
    // the service did not answer.
    void runOnWorker(Work work, std::chrono::milliseconds longestSilence = {});

private:
    struct Running;
    void watchSilence();

    std::shared_ptr<Running> running_;
};

// A service that does each print as one piece of work on a worker thread
// (runOnWorker): the platforms whose services are asked by calls that
// wait give it their service's name and that work.
class WorkerPrintService final : public PrintService {
public:
    using Print = PrintOutcome (*)(const QImage& picture, const PrintAttempt& attempt);

    WorkerPrintService(QString name, Print print, std::chrono::milliseconds longestSilence, QObject* parent);
    QString name() const override { return name_; }
    void print(const QImage& picture) override;

private:
    const QString name_;
    const Print print_;
    const std::chrono::milliseconds longestSilence_;
};

// Where the picture goes on the page: as large as fits in the page's
// rectangle, centred.
QRect PlaceOnPage(const QRect& page, const QSize& picture);
void PaintOnPage(QPainter& painter, const QRect& page, const QImage& picture);

// The margins of a landscape page from those of the sheet it is printed
// on, fed upright: the page lies on the sheet turned a quarter
// anticlockwise, its top along the sheet's left edge, as most drivers turn
// it, or clockwise, its top along the sheet's right edge.
QMarginsF LandscapeMargins(const QMarginsF& upright, bool turnedClockwise = false);
