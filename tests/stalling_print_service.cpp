/*
 * Stands up a Unix-domain socket in a scratch folder and, for the kinds that relay, runs one
 * thread that shuttles bytes between each client and its own connection to the real service. The
 * thread polls the sockets, and each pair's byte count and flags decide which direction is still
 * read, so a stall is simply a socket left unread. The destructor ends the thread before it closes
 * the listening socket and removes the folder.
 */
#include "stalling_print_service.h"

#include <QDir>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

sockaddr_un AddressOf(const QByteArray& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and its last byte is never written, so the path stays terminated;
    // a longer one is cut short.
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    return address;
}

// Forwards what is there to read, at most `most` bytes; the bytes passed,
// or -1 when the other side has gone.
long Pass(int from, int to, long most = 65536)
{
    char buffer[65536];
    const ssize_t got = read(from, buffer, size_t(std::min<long>(most, sizeof buffer)));
    if (got <= 0) return -1;
    // A stream socket may accept fewer bytes than offered, so the rest is offered again until all
    // have gone.
    for (ssize_t sent = 0; sent < got;) {
        const ssize_t n = write(to, buffer + sent, size_t(got - sent));
        if (n <= 0) return -1;
        sent += n;
    }
    return long(got);
}

}  // namespace

StallingPrintService::StallingPrintService(Kind kind, const QString& realService)
{
    char folder[] = "/tmp/orvane-stall-XXXXXX";
    if (!mkdtemp(folder)) return;
    folder_ = QString::fromLocal8Bit(folder);
    const QString path = QDir(folder_).filePath(QStringLiteral("print.sock"));
    listening_ = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = AddressOf(path.toLocal8Bit());
    if (listening_ < 0 || bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || listen(listening_, 16) != 0)
        return;
    // Set only once the socket listens, so each early return above leaves it empty.
    path_ = path;
    // Never answering needs nobody to take the connections: the system
    // completes them into the backlog, and what the client writes waits.
    if (kind != NeverAnswers)
        relaying_ = std::thread([this, kind, real = realService.toLocal8Bit()] { relay(kind, real); });
}

StallingPrintService::~StallingPrintService()
{
    // The relay thread polls the listening socket, so it must have ended before that is closed.
    stopping_ = true;
    if (relaying_.joinable()) relaying_.join();
    if (listening_ >= 0) close(listening_);
    if (!folder_.isEmpty()) QDir(folder_).removeRecursively();
}

// Each connection gets its own connection to the real service, and what
// passes between them is counted on each.
void StallingPrintService::relay(Kind kind, const QByteArray& realService)
{
    struct Pair {
        int client, real;
        long fromClient = 0;
        bool answered = false, stalled = false;
        bool cut(Kind kind) const
        {
            // Holds from 20480 bytes on, for the two kinds that cut the document off.
            return (kind == StopsTakingTheDocument || kind == TakesPartOfTheDocument) && fromClient >= kTaken;
        }
        bool takesFromClient(Kind kind) const { return !stalled && !(kind == StopsTakingTheDocument && cut(kind)); }
        bool passesAnswers(Kind kind) const
        {
            return !stalled && !cut(kind) && !(kind == WithholdsTheAnswer && fromClient >= kTaken);
        }
    };
    std::vector<Pair> pairs;
    while (!stopping_) {
        std::vector<pollfd> watched{{listening_, POLLIN, 0}};
        for (const Pair& p : pairs) {
            watched.push_back({p.client, short(p.takesFromClient(kind) ? POLLIN : 0), 0});
            watched.push_back({p.real, short(p.passesAnswers(kind) ? POLLIN : 0), 0});
        }
        // The 50 ms limit lets the loop notice stopping_ even when no socket stirs.
        if (poll(watched.data(), watched.size(), 50) <= 0) continue;
        // A pair accepted in this round has no entries in `watched` yet. Pair i has its client at
        // 1 + 2i and its real service at 2 + 2i, so pair 1 is at 3 and 4.
        const std::size_t watchedPairs = pairs.size();
        if (watched[0].revents & POLLIN) {
            const int client = accept(listening_, nullptr, nullptr);
            const int real = socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = AddressOf(realService);
            if (client >= 0 && real >= 0
                && connect(real, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
                pairs.push_back({client, real});
        }
        for (std::size_t i = 0; i < watchedPairs; ++i) {
            Pair& p = pairs[i];
            if (p.takesFromClient(kind) && (watched[1 + 2 * i].revents & POLLIN)) {
                if (kind == AnswersOnce && p.answered) {
                    // The second request: from here on nothing passes.
                    p.stalled = true;
                } else if (p.cut(kind)) {
                    char swallowed[65536];
                    if (read(p.client, swallowed, sizeof swallowed) <= 0) p.stalled = true;
                } else {
                    const bool cutting = kind == StopsTakingTheDocument || kind == TakesPartOfTheDocument;
                    // Reads no further than the limit: after 20000 bytes at most 480 more pass, so
                    // the count stops at exactly kTaken.
                    const long passed = Pass(p.client, p.real, cutting ? kTaken - p.fromClient : 65536);
                    if (passed > 0) p.fromClient += passed;
                }
            }
            // Asked again after the client's bytes were counted, so an answer waiting in the round
            // that reaches kTaken is already held back.
            if (p.passesAnswers(kind) && (watched[2 + 2 * i].revents & POLLIN))
                p.answered = Pass(p.real, p.client) > 0;
        }
    }
    for (const Pair& p : pairs) {
        close(p.client);
        close(p.real);
    }
}
