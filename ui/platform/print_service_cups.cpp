// The print service on Linux: CUPS, asked through libcups on a thread of
// its own. Qt's own CUPS support is not used: it asks the service without
// any bound on the wait, and it cannot tell a stopped queue, a missing
// default or what the service answered to the job. So the page is written
// as a PDF in memory and handed over here, every wait bounded.
//
// libcups is loaded at the first print, not linked: it brings some twenty
// libraries of its own (TLS, Kerberos, service discovery), megabytes of
// memory and a slower start for every lesson, and most lessons never print.
#include "ui/platform/print_service.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cups/cups.h>

#include <chrono>
#include <memory>
#include <mutex>

namespace {

// The functions of libcups used here, by their own names and types.
#define ORVANE_CUPS_FUNCTIONS(F)                                                                                 \
    F(cupsServer) F(ippPort) F(cupsEncryption) F(httpConnect2) F(httpSetTimeout) F(httpClose) F(ippNewRequest)   \
    F(ippDelete) F(httpAssembleURIf) F(ippAddString) F(ippAddStrings) F(ippFindAttribute) F(ippGetString)        \
    F(ippGetInteger) F(ippGetBoolean) F(cupsDoRequest) F(cupsLastError) F(pwgMediaForPWG) F(cupsCreateJob)       \
    F(cupsStartDocument) F(cupsWriteRequestData) F(cupsFinishDocument) F(cupsCancelJob2)

struct Cups {
#define ORVANE_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    ORVANE_CUPS_FUNCTIONS(ORVANE_CUPS_POINTER)
#undef ORVANE_CUPS_POINTER
};

// Filled once by LoadCups, under its lock, and never changed after: every
// print takes that lock before it calls through here.
Cups cups;

// Loads libcups at the first call; false while it cannot be loaded or lacks
// a function used here. A failed load is tried again at the next print, so
// that a library installed meanwhile serves.
bool LoadCups()
{
    static std::mutex loading;
    static bool loaded = false;
    const std::lock_guard lock(loading);
    if (loaded) return true;
    // Never unloaded: a print given up on may still be running in it.
    QLibrary library(QStringLiteral("cups"), 2);
    if (!library.load()) return false;
    Cups found;
    bool all = true;
#define ORVANE_CUPS_RESOLVE(name)                                                                                \
    found.name = reinterpret_cast<decltype(found.name)>(library.resolve(#name));                                 \
    all = all && found.name;
    ORVANE_CUPS_FUNCTIONS(ORVANE_CUPS_RESOLVE)
#undef ORVANE_CUPS_RESOLVE
    if (!all) {
        library.unload();
        return false;
    }
    cups = found;
    loaded = true;
    return true;
}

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
          http_(cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC, cups.cupsEncryption(), 1,
                                  kConnectTimeoutMs, nullptr))
    {
        if (http_) cups.httpSetTimeout(http_, kLookSeconds, &Connection::KeepWaiting, this);
    }
    ~Connection()
    {
        if (http_) cups.httpClose(http_);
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

// Requests are made here rather than with cupsGetNamedDest and its kind:
// those fall back on connections of their own, on which a wait has no end.
struct FreeIpp {
    void operator()(ipp_t* ipp) const { cups.ippDelete(ipp); }
};
using Answer = std::unique_ptr<ipp_t, FreeIpp>;

ipp_t* Request(ipp_op_t operation, const QByteArray& printer = QByteArray())
{
    ipp_t* request = cups.ippNewRequest(operation);
    if (!printer.isEmpty()) {
        char uri[HTTP_MAX_URI];
        cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", cups.ippPort(),
                              "/printers/%s", printer.constData());
        cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    }
    return request;
}

QByteArray Text(ipp_t* answer, const char* attribute)
{
    ipp_attribute_t* found = answer ? cups.ippFindAttribute(answer, attribute, IPP_TAG_ZERO) : nullptr;
    return found ? QByteArray(cups.ippGetString(found, 0, nullptr)) : QByteArray();
}

// A "Default queue[/instance]" line of this user's lpoptions file, or else
// of the system's, as lpoptions -d writes it.
QByteArray OptionsDefault()
{
    const QByteArray serverRoot = qEnvironmentVariableIsSet("CUPS_SERVERROOT") ? qgetenv("CUPS_SERVERROOT")
                                                                                : QByteArray("/etc/cups");
    for (const QString& path : {QDir::home().filePath(QStringLiteral(".cups/lpoptions")),
                                QString::fromLocal8Bit(serverRoot + "/lpoptions")}) {
        QFile options(path);
        if (!options.open(QIODevice::ReadOnly)) continue;
        while (!options.atEnd()) {
            const QList<QByteArray> words = options.readLine().simplified().split(' ');
            if (words.size() >= 2 && words[0].compare("Default", Qt::CaseInsensitive) == 0) return words[1];
        }
    }
    return {};
}

// The printer named for this user, "queue" or "queue/instance": LPDEST,
// else PRINTER, as every CUPS program reads them ("lp" in PRINTER is the
// old way of saying none), else the lpoptions default.
QByteArray NamedPrinter()
{
    QByteArray named = qgetenv("LPDEST");
    if (named.isEmpty()) named = qgetenv("PRINTER");
    if (named == "lp") named.clear();
    return named.isEmpty() ? OptionsDefault() : named;
}

PrintOutcome Problem(PrintProblem problem, const QString& printer = QString())
{
    return {problem, printer};
}

// The printer to use and its default paper, or why there is none.
PrintOutcome FindPrinter(Connection& service, QByteArray& queue, QPageSize& paper)
{
    queue = NamedPrinter().split('/').first();
    const bool named = !queue.isEmpty();
    if (!named) {
        const Answer fallback(cups.cupsDoRequest(service.ask(), Request(IPP_OP_CUPS_GET_DEFAULT), "/"));
        if (service.stalled()) return Problem(PrintProblem::NotAnswering);
        queue = Text(fallback.get(), "printer-name");
    }
    if (queue.isEmpty()) {
        const Answer printers(cups.cupsDoRequest(service.ask(), Request(IPP_OP_CUPS_GET_PRINTERS), "/"));
        if (service.stalled()) return Problem(PrintProblem::NotAnswering);
        const bool any = printers && cups.ippFindAttribute(printers.get(), "printer-name", IPP_TAG_NAME);
        return Problem(any ? PrintProblem::NoDefaultPrinter : PrintProblem::NoPrinter);
    }
    const QString name = QString::fromUtf8(queue);
    ipp_t* request = Request(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    static const char* const wanted[] = {"printer-state", "printer-is-accepting-jobs", "media-default"};
    cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    const Answer printer(cups.cupsDoRequest(service.ask(), request, "/"));
    if (service.stalled()) return Problem(PrintProblem::NotAnswering, name);
    if (!printer || cups.cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        return Problem(cups.cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND
                           ? (named ? PrintProblem::NamedPrinterMissing : PrintProblem::NoDefaultPrinter)
                           : PrintProblem::NotAnswering,
                       name);
    ipp_attribute_t* state = cups.ippFindAttribute(printer.get(), "printer-state", IPP_TAG_ENUM);
    if (state && cups.ippGetInteger(state, 0) == IPP_PSTATE_STOPPED) return Problem(PrintProblem::Stopped, name);
    ipp_attribute_t* accepting = cups.ippFindAttribute(printer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    if (accepting && !cups.ippGetBoolean(accepting, 0)) return Problem(PrintProblem::Refusing, name);
    // A4 when the printer does not say.
    const pwg_media_t* media = cups.pwgMediaForPWG(Text(printer.get(), "media-default").constData());
    paper = media && media->width > 0 && media->length > 0
        ? QPageSize(QSizeF(media->width / 100.0, media->length / 100.0), QPageSize::Millimeter)
        : QPageSize(QPageSize::A4);
    return Problem(PrintProblem::None, name);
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

PrintProblem Refusal(ipp_status_t status)
{
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return PrintProblem::Refusing;
    case IPP_STATUS_ERROR_NOT_FOUND: return PrintProblem::NamedPrinterMissing;
    default: return PrintProblem::JobRefused;
    }
}

// Hands the page over as one job and reads the service's answer to it.
PrintOutcome SendJob(Connection& service, const QByteArray& queue, const QByteArray& pdf,
                     const PrintAttempt& attempt)
{
    const QString name = QString::fromUtf8(queue);
    const int job = cups.cupsCreateJob(service.ask(), queue.constData(), kTitle, 0, nullptr);
    if (service.stalled()) return Problem(PrintProblem::NotAnswering, name);
    if (job == 0) return Problem(Refusal(cups.cupsLastError()), name);
    bool sent = cups.cupsStartDocument(service.ask(), queue.constData(), job, kTitle, CUPS_FORMAT_PDF, 1)
        == HTTP_STATUS_CONTINUE;
    constexpr qsizetype kPiece = 64 * 1024;
    for (qsizetype at = 0; sent && at < pdf.size() && !attempt.cancelled(); at += kPiece)
        sent = cups.cupsWriteRequestData(service.ask(), pdf.constData() + at,
                                         size_t(std::min(kPiece, pdf.size() - at)))
            == HTTP_STATUS_CONTINUE;
    const ipp_status_t answer = sent && !attempt.cancelled() ? cups.cupsFinishDocument(service.ask(), queue.constData())
                                                             : IPP_STATUS_ERROR_INTERNAL;
    if (answer <= IPP_STATUS_OK_EVENTS_COMPLETE) return Problem(PrintProblem::None, name);
    // A job of which not all arrived is withdrawn, on a connection of its
    // own, as this one may be stuck in the middle of the document.
    Connection withdrawal(attempt, true);
    if (withdrawal.connected()) cups.cupsCancelJob2(withdrawal.ask(), queue.constData(), job, 0);
    if (service.stalled()) return Problem(PrintProblem::NotAnswering, name);
    if (!sent) return Problem(PrintProblem::NotSent, name);
    return Problem(Refusal(answer), name);
}

PrintOutcome PrintOnCups(const QImage& picture, const PrintAttempt& attempt)
{
    if (!LoadCups()) return Problem(PrintProblem::NoPrintLibrary);
    Connection service(attempt);
    if (!service.connected()) return Problem(PrintProblem::NoService);
    QByteArray queue;
    QPageSize paper;
    const PrintOutcome found = FindPrinter(service, queue, paper);
    if (found.problem != PrintProblem::None || attempt.cancelled()) return found;
    return SendJob(service, queue, PageAsPdf(picture, paper), attempt);
}

}  // namespace

PrintService* PrintService::Create(QObject* parent)
{
    // Every wait is bounded here already, request by request.
    return new PrintServiceAside(QStringLiteral("CUPS"), PrintOnCups, {}, parent);
}
