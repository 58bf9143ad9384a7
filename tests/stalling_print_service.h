#pragma once

#include <QString>

#include <atomic>
#include <thread>

// A print service of the test's own on a socket in a scratch folder, for
// CUPS_SERVER, that stands between the program and the real service:
// - NeverAnswers takes connections and never answers;
// - AnswersOnce passes the first request of each connection on to the real
//   service and its answer back, and then stops answering;
// - StopsTakingTheDocument passes the first kTaken bytes the program sends
//   on each connection (its first requests and the start of the document)
//   and then nothing more either way;
// - TakesPartOfTheDocument passes as much, then takes the rest of what the
//   program sends without passing it on, and answers nothing more;
// - WithholdsTheAnswer passes all the program sends, but no answer once the
//   program has sent kTaken bytes.
class StallingPrintService {
public:
    enum Kind { NeverAnswers, AnswersOnce, StopsTakingTheDocument, TakesPartOfTheDocument, WithholdsTheAnswer };
    static constexpr long kTaken = 20 * 1024;

    // `realService`: the socket of the real service, for all but NeverAnswers.
    StallingPrintService(Kind kind, const QString& realService = QString());
    ~StallingPrintService();
    StallingPrintService(const StallingPrintService&) = delete;
    StallingPrintService& operator=(const StallingPrintService&) = delete;

    // Empty when the socket could not be set up.
    QString path() const { return path_; }

private:
    void relay(Kind kind, const QByteArray& realService);

    QString folder_, path_;
    int listening_ = -1;
    std::atomic<bool> stopping_ = false;
    std::thread relaying_;
};
