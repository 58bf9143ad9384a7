// The print service on Linux: CUPS, asked through libcups on a thread of
// its own. Qt's own CUPS support is not used: it asks the service without
// any bound on the wait, and it cannot tell a stopped queue, a missing
// default or what the service answered to the job. So the page is written
// as a PDF in memory and handed over here, every wait bounded.
#include "ui/platform/print_service.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cups/cups.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kConnectTimeoutMs = 3000;
// The longest silence of the service that a request waits out.
constexpr auto kLongestWait = std::chrono::seconds(5);
// A wait looks this often whether the window gave up on the print.
constexpr double kLookSeconds = 0.2;
constexpr const char* kTitle = "Orvane";

// One connection to the service, on which every wait for an answer ends
// after kLongestWait of silence, or sooner when the print is cancelled.
class Connection {
public:
    explicit Connection(const PrintAttempt& attempt, bool evenIfCancelled = false)
        : attempt_(attempt), evenIfCancelled_(evenIfCancelled),
          http_(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs,
                             nullptr))
    {
        if (http_) httpSetTimeout(http_, kLookSeconds, &Connection::KeepWaiting, this);
    }
    ~Connection()
    {
        if (http_) httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool connected() const { return http_ != nullptr; }
    // The connection for the next request, whose wait starts now.
    http_t* ask()
    {
        waitUntil_ = Clock::now() + kLongestWait;
        return http_;
    }
    // The service stopped answering within a request.
    bool stalled() const { return stalled_; }

private:
    static int KeepWaiting(http_t*, void* data)
    {
        auto* self = static_cast<Connection*>(data);
        if (self->attempt_.cancelled() && !self->evenIfCancelled_) return 0;
        if (Clock::now() < self->waitUntil_) return 1;
        self->stalled_ = true;
        return 0;
    }

    const PrintAttempt& attempt_;
    const bool evenIfCancelled_;
    http_t* http_;
    Clock::time_point waitUntil_ = Clock::now() + kLongestWait;
    bool stalled_ = false;
};

struct FreeDest {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, FreeDest>;

QString Option(const cups_dest_t* dest, const char* name)
{
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}

// The printer named for this user, "queue" or "queue/instance": LPDEST,
// else PRINTER, as every CUPS program reads them ("lp" in PRINTER is the
// old way of saying none).
QByteArray NamedPrinter()
{
    QByteArray named = qgetenv("LPDEST");
    if (named.isEmpty()) named = qgetenv("PRINTER");
    return named == "lp" ? QByteArray() : named;
}

// The printer's default paper; A4 when the service does not say.
QPageSize DefaultPaper(Connection& service, cups_dest_t* dest)
{
    QPageSize paper(QPageSize::A4);
    if (cups_dinfo_t* info = cupsCopyDestInfo(service.ask(), dest)) {
        cups_size_t size{};
        if (cupsGetDestMediaDefault(service.ask(), dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size) && size.width > 0
            && size.length > 0)
            paper = QPageSize(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter);
        cupsFreeDestInfo(info);
    }
    return paper;
}

// One landscape page of that paper, the picture on it as large as fits.
QByteArray PageAsPdf(const QImage& picture, const QPageSize& paper)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(QString::fromLatin1(kTitle));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(paper, QPageLayout::Landscape, QMarginsF()));
    QPainter painter(&writer);
    PaintOnPage(painter, QRect(0, 0, writer.width(), writer.height()), picture);
    painter.end();
    return pdf;
}

PrintOutcome Problem(PrintProblem problem, const QString& printer = QString())
{
    return {problem, printer};
}

// The printer to use as the service describes it, or why there is none.
PrintOutcome FindPrinter(Connection& service, Dest& found)
{
    const QByteArray named = NamedPrinter();
    if (named.isEmpty()) {
        found.reset(cupsGetNamedDest(service.ask(), nullptr, nullptr));
    } else {
        const QList<QByteArray> parts = named.split('/');
        found.reset(cupsGetNamedDest(service.ask(), parts[0].constData(),
                                     parts.size() > 1 ? parts[1].constData() : nullptr));
    }
    if (service.stalled()) return Problem(PrintProblem::NotAnswering);
    if (!found) {
        if (!named.isEmpty()) return Problem(PrintProblem::NamedPrinterMissing, QString::fromUtf8(named));
        cups_dest_t* all = nullptr;
        const int count = cupsGetDests2(service.ask(), &all);
        cupsFreeDests(count, all);
        if (service.stalled()) return Problem(PrintProblem::NotAnswering);
        return Problem(count == 0 ? PrintProblem::NoPrinter : PrintProblem::NoDefaultPrinter);
    }
    const QString name = QString::fromUtf8(found->name);
    if (Option(found.get(), "printer-state") == QLatin1String("5")) return Problem(PrintProblem::Stopped, name);
    if (Option(found.get(), "printer-is-accepting-jobs") == QLatin1String("false"))
        return Problem(PrintProblem::Refusing, name);
    return Problem(PrintProblem::None, name);
}

PrintProblem Refusal(ipp_status_t status)
{
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return PrintProblem::Refusing;
    case IPP_STATUS_ERROR_NOT_FOUND: return PrintProblem::NamedPrinterMissing;
    default: return PrintProblem::JobRefused;
    }
}

// Hands the page over as one job and reads the service's answer to it.
PrintOutcome SendJob(Connection& service, cups_dest_t* dest, const QByteArray& pdf,
                     const PrintAttempt& attempt)
{
    const QString name = QString::fromUtf8(dest->name);
    const int job = cupsCreateJob(service.ask(), dest->name, kTitle, 0, nullptr);
    if (service.stalled()) return Problem(PrintProblem::NotAnswering, name);
    if (job == 0) return Problem(Refusal(cupsLastError()), name);
    bool sent = cupsStartDocument(service.ask(), dest->name, job, kTitle, CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    constexpr qsizetype kPiece = 64 * 1024;
    for (qsizetype at = 0; sent && at < pdf.size() && !attempt.cancelled(); at += kPiece)
        sent = cupsWriteRequestData(service.ask(), pdf.constData() + at, size_t(std::min(kPiece, pdf.size() - at)))
            == HTTP_STATUS_CONTINUE;
    const ipp_status_t answer = sent && !attempt.cancelled() ? cupsFinishDocument(service.ask(), dest->name)
                                                             : IPP_STATUS_ERROR_INTERNAL;
    if (answer <= IPP_STATUS_OK_EVENTS_COMPLETE) return Problem(PrintProblem::None, name);
    // A job of which not all arrived is withdrawn, on a connection of its
    // own, as this one may be stuck in the middle of the document.
    Connection withdrawal(attempt, true);
    if (withdrawal.connected()) cupsCancelJob2(withdrawal.ask(), dest->name, job, 0);
    if (service.stalled()) return Problem(PrintProblem::NotAnswering, name);
    if (!sent) return Problem(PrintProblem::NotSent, name);
    return Problem(Refusal(answer), name);
}

PrintOutcome PrintOnCups(const QImage& picture, const PrintAttempt& attempt)
{
    Connection service(attempt);
    if (!service.connected()) return Problem(PrintProblem::NoService);
    Dest dest;
    const PrintOutcome found = FindPrinter(service, dest);
    if (found.problem != PrintProblem::None || attempt.cancelled()) return found;
    const QPageSize paper = DefaultPaper(service, dest.get());
    if (service.stalled()) return Problem(PrintProblem::NotAnswering, found.printer);
    return SendJob(service, dest.get(), PageAsPdf(picture, paper), attempt);
}

class CupsPrintService final : public PrintService {
public:
    using PrintService::PrintService;

    QString name() const override { return QStringLiteral("CUPS"); }

    void print(const QImage& picture) override
    {
        runAside([picture](const PrintAttempt& attempt) { return PrintOnCups(picture, attempt); });
    }
};

}  // namespace

PrintService* PrintService::Create(QObject* parent)
{
    auto* service = new CupsPrintService;
    service->setParent(parent);
    return service;
}
