#pragma once

#include <QString>

#include <atomic>
#include <thread>

// A print service of the test's own on a socket in a scratch folder, for
// CUPS_SERVER: one that takes connections and never answers, or one that
// passes the first request of each connection on to the real service and
// its answer back, and then stops answering.
class StallingPrintService {
public:
    enum Kind { NeverAnswers, AnswersOnce };

    // `realService`: the socket of the real service, for AnswersOnce.
    StallingPrintService(Kind kind, const QString& realService = QString());
    ~StallingPrintService();
    StallingPrintService(const StallingPrintService&) = delete;
    StallingPrintService& operator=(const StallingPrintService&) = delete;

    // Empty when the socket could not be set up.
    QString path() const { return path_; }

private:
    void relay(const QByteArray& realService);

    QString folder_, path_;
    int listening_ = -1;
    std::atomic<bool> stopping_ = false;
    std::thread relaying_;
};
