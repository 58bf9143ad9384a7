// What every print service shares: one print at a time, run aside from the
// window's thread, its outcome handed back there.
#include "ui/platform/print_service.h"

#include <mutex>
#include <thread>

struct PrintService::Running {
    PrintAttempt attempt;
    std::mutex lock;               // held while the outcome is handed over
    PrintService* service = nullptr;  // null once the service is gone
};

void PrintService::runAside(Work work)
{
    running_ = std::make_shared<Running>();
    running_->service = this;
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
