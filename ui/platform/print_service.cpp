// What every print service shares: one print at a time, run on a worker
// thread, its outcome handed back to the window's thread.
#include "ui/platform/print_service.h"

#include <QTimer>

#include <mutex>
#include <thread>

struct PrintService::Running {
    PrintAttempt attempt;
    std::mutex lock;               // held while the outcome is handed over
    PrintService* service = nullptr;  // null once the service is gone
    std::chrono::milliseconds longestSilence{};
};

void PrintService::runOnWorker(Work work, std::chrono::milliseconds longestSilence)
{
    running_ = std::make_shared<Running>();
    running_->service = this;
    running_->longestSilence = longestSilence;
    std::thread([running = running_, work = std::move(work)] {
        const PrintOutcome outcome = work(running->attempt);
        const std::lock_guard held(running->lock);
        if (!running->service || running->attempt.cancelled()) return;
        // Posted to the service, so that it is dropped if the service is
        // deleted before it arrives.
        QMetaObject::invokeMethod(running->service, [running, outcome] {
            PrintService* service = running->service;
            if (!service || service->running_ != running) return;
            service->running_.reset();
            emit service->finished(outcome);
        }, Qt::QueuedConnection);
    }).detach();
    if (longestSilence > std::chrono::milliseconds::zero()) watchSilence();
}

// Looks a few times a second until the print ends one way or another.
void PrintService::watchSilence()
{
    QTimer::singleShot(std::chrono::milliseconds(200), this, [this, watched = std::weak_ptr(running_)] {
        const std::shared_ptr<Running> running = watched.lock();
        if (!running || running != running_) return;
        if (running->attempt.silence() < running->longestSilence) {
            watchSilence();
            return;
        }
        cancel();
        emit finished({PrintProblem::NotAnswering, {}});
    });
}

void PrintService::cancel()
{
    if (!running_) return;
    {
        const std::lock_guard held(running_->lock);
        running_->attempt.cancelled_ = true;
        running_->service = nullptr;
    }
    running_.reset();
}

PrintService::~PrintService()
{
    PrintService::cancel();
}

WorkerPrintService::WorkerPrintService(QString name, Print print, std::chrono::milliseconds longestSilence,
                                       QObject* parent)
    : name_(std::move(name)), print_(print), longestSilence_(longestSilence)
{
    setParent(parent);
}

void WorkerPrintService::print(const QImage& picture)
{
    runOnWorker([print = print_, picture](const PrintAttempt& attempt) { return print(picture, attempt); },
             longestSilence_);
}
