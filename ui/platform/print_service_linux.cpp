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
#include "ui/platform/cups_job_states_linux.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The functions of libcups used here, by their own names and types.
#define ORVANE_CUPS_FUNCTIONS(F)                                                                                 \
    F(cupsServer) F(ippPort) F(cupsEncryption) F(httpConnect2) F(httpSetTimeout) F(httpClose) F(ippNewRequest)   \
    F(ippDelete) F(httpAssembleURIf) F(ippAddString) F(ippAddStrings) F(ippFindAttribute) F(ippGetString)        \
    F(ippGetInteger) F(ippGetBoolean) F(ippGetCount) F(ippGetValueTag) F(ippGetCollection) F(ippAddInteger)      \
    F(ippGetStatusCode) F(httpEncryption) F(cupsUser) F(cupsDoRequest) F(cupsGetResponse) F(cupsLastError)       \
    F(pwgMediaForPWG) F(cupsStartDocument) F(cupsWriteRequestData) F(cupsCancelJob2) F(httpClearFields)         \
    F(httpGet) F(httpUpdate) F(httpRead2) F(httpFlush)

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
// How long a job handed over is followed for a sign of trouble, and how
// often it is looked at meanwhile; a job still at the printer then counts
// as printed.
constexpr auto kFollowJob = std::chrono::seconds(10);
constexpr auto kLookAgain = std::chrono::milliseconds(250);
// The margins of a sheet whose queue does not say what it can print on.
constexpr double kUnknownMarginMm = 5.0;
constexpr const char* kTitle = "Orvane";

// One connection to the service, on which every wait for an answer ends
// after kLongestWait of silence, or sooner when the print is cancelled.
// Encryption, where this user asks for it, is taken up only once that
// bound is in place: a handshake with a service that says nothing would
// otherwise wait for a minute.
class Connection {
public:
    explicit Connection(const PrintAttempt& attempt, bool evenIfCancelled = false)
        : attempt_(attempt), evenIfCancelled_(evenIfCancelled),
          http_(cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                                  HTTP_ENCRYPTION_IF_REQUESTED, 1, kConnectTimeoutMs, nullptr))
    {
        if (!http_) return;
        cups.httpSetTimeout(http_, kLookSeconds, &Connection::KeepWaiting, this);
        const http_encryption_t wanted = cups.cupsEncryption();
        // libcups bounds a handshake from the start by 10 s of its own.
        if ((wanted == HTTP_ENCRYPTION_REQUIRED || wanted == HTTP_ENCRYPTION_ALWAYS)
            && cups.httpEncryption(ask(), wanted) != 0) {
            // It took the connection, but did not go on to encrypt it.
            stalled_ = true;
            cups.httpClose(http_);
            http_ = nullptr;
        }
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

QByteArray Resource(const QByteArray& printer)
{
    return "/printers/" + printer;
}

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

void AskFor(ipp_t* request, std::initializer_list<const char*> attributes)
{
    cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(attributes.size()),
                       nullptr, attributes.begin());
}

bool Failed(const Answer& answer)
{
    return !answer || cups.cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

QByteArray Text(ipp_t* answer, const char* attribute)
{
    ipp_attribute_t* found = answer ? cups.ippFindAttribute(answer, attribute, IPP_TAG_ZERO) : nullptr;
    return found ? QByteArray(cups.ippGetString(found, 0, nullptr)) : QByteArray();
}

// An integer or enum value; `absent` when there is none.
int Integer(ipp_t* answer, const char* attribute, int absent = -1)
{
    ipp_attribute_t* found = answer ? cups.ippFindAttribute(answer, attribute, IPP_TAG_ZERO) : nullptr;
    const ipp_tag_t tag = found ? cups.ippGetValueTag(found) : IPP_TAG_ZERO;
    return tag == IPP_TAG_INTEGER || tag == IPP_TAG_ENUM ? cups.ippGetInteger(found, 0) : absent;
}

ipp_t* Collection(ipp_t* answer, const char* attribute)
{
    ipp_attribute_t* found = answer ? cups.ippFindAttribute(answer, attribute, IPP_TAG_BEGIN_COLLECTION) : nullptr;
    return found ? cups.ippGetCollection(found, 0) : nullptr;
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

// The sheet the printer takes by default, upright, how far from each of
// its edges it can print, and which way a landscape page is turned onto it.
struct Sheet {
    QPageSize paper = QPageSize(QPageSize::A4);
    QMarginsF margins{kUnknownMarginMm, kUnknownMarginMm, kUnknownMarginMm, kUnknownMarginMm};  // mm
    bool turnedClockwise = false;
};

// The printer chosen for the print.
struct Printer {
    QByteArray queue;
    bool named = false;  // named for this user, not the service's default
    Sheet sheet;
    QString name() const { return QString::fromUtf8(queue); }
    // How it is told that the printer is not there.
    PrintProblem missing() const { return named ? PrintProblem::NamedPrinterMissing : PrintProblem::NoDefaultPrinter; }
};

PrintOutcome Problem(PrintProblem problem, const QString& printer = QString())
{
    return {problem, printer};
}

// The printer's default media (media-col-default, which CUPS makes from a
// PPD's default page size and its ImageableArea), else its default paper
// by name with small margins; A4 when it says nothing.
Sheet DefaultSheet(ipp_t* printer)
{
    Sheet sheet;
    ipp_t* media = Collection(printer, "media-col-default");
    ipp_t* size = Collection(media, "media-size");
    const int width = Integer(size, "x-dimension"), length = Integer(size, "y-dimension");  // 1/100 mm
    if (width > 0 && length > 0) {
        sheet.paper = QPageSize(QSizeF(width / 100.0, length / 100.0), QPageSize::Millimeter);
    } else {
        const pwg_media_t* named = cups.pwgMediaForPWG(Text(printer, "media-default").constData());
        if (named && named->width > 0 && named->length > 0)
            sheet.paper = QPageSize(QSizeF(named->width / 100.0, named->length / 100.0), QPageSize::Millimeter);
        return sheet;
    }
    auto margin = [media](const char* edge) {
        const int hundredths = Integer(media, edge);
        return hundredths >= 0 ? hundredths / 100.0 : kUnknownMarginMm;
    };
    sheet.margins = QMarginsF(margin("media-left-margin"), margin("media-top-margin"), margin("media-right-margin"),
                              margin("media-bottom-margin"));
    return sheet;
}

// Whether the queue's filters turn a landscape page clockwise onto the
// sheet: its PPD says "*LandscapeOrientation: Minus90". Anticlockwise
// (Plus90) where it says otherwise, or has no PPD.
bool TurnsClockwise(Connection& service, const QByteArray& queue)
{
    http_t* http = service.ask();
    cups.httpClearFields(http);
    if (cups.httpGet(http, (Resource(queue) + ".ppd").constData()) != 0) return false;
    http_status_t status;
    do status = cups.httpUpdate(service.ask());
    while (status == HTTP_STATUS_CONTINUE && !service.stalled());
    if (status != HTTP_STATUS_OK) {
        cups.httpFlush(http);
        return false;
    }
    QByteArray ppd;
    char piece[16 * 1024];
    for (ssize_t got; (got = cups.httpRead2(service.ask(), piece, sizeof piece)) > 0;) ppd.append(piece, got);
    const qsizetype at = ppd.indexOf("\n*LandscapeOrientation:");
    return at >= 0 && ppd.mid(at, 40).contains("Minus90");
}

// The printer to use and its default sheet, or why there is none.
PrintOutcome FindPrinter(Connection& service, Printer& printer)
{
    printer.queue = NamedPrinter().split('/').first();
    printer.named = !printer.queue.isEmpty();
    if (!printer.named) {
        const Answer fallback(cups.cupsDoRequest(service.ask(), Request(IPP_OP_CUPS_GET_DEFAULT), "/"));
        if (service.stalled()) return Problem(PrintProblem::NotAnswering);
        printer.queue = Text(fallback.get(), "printer-name");
    }
    if (printer.queue.isEmpty()) {
        const Answer printers(cups.cupsDoRequest(service.ask(), Request(IPP_OP_CUPS_GET_PRINTERS), "/"));
        if (service.stalled()) return Problem(PrintProblem::NotAnswering);
        const bool any = printers && cups.ippFindAttribute(printers.get(), "printer-name", IPP_TAG_NAME);
        return Problem(any ? PrintProblem::NoDefaultPrinter : PrintProblem::NoPrinter);
    }
    ipp_t* request = Request(IPP_OP_GET_PRINTER_ATTRIBUTES, printer.queue);
    AskFor(request, {"printer-state", "printer-is-accepting-jobs", "media-default", "media-col-default"});
    const Answer answer(cups.cupsDoRequest(service.ask(), request, "/"));
    if (service.stalled()) return Problem(PrintProblem::NotAnswering, printer.name());
    if (Failed(answer))
        return Problem(cups.cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? printer.missing()
                                                                          : PrintProblem::NotAnswering,
                       printer.name());
    if (Integer(answer.get(), "printer-state") == IPP_PSTATE_STOPPED)
        return Problem(PrintProblem::Stopped, printer.name());
    ipp_attribute_t* accepting = cups.ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    if (accepting && !cups.ippGetBoolean(accepting, 0)) return Problem(PrintProblem::Refusing, printer.name());
    printer.sheet = DefaultSheet(answer.get());
    printer.sheet.turnedClockwise = TurnsClockwise(service, printer.queue);
    if (service.stalled()) return Problem(PrintProblem::NotAnswering, printer.name());
    return Problem(PrintProblem::None, printer.name());
}

// One landscape page of that sheet, the picture on it as large as fits in
// what the printer can print, and centred there.
QByteArray PageAsPdf(const QImage& picture, const Sheet& sheet)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(QString::fromLatin1(kTitle));
    writer.setResolution(300);
    // Margins that leave no room are no printable area: the default ones then.
    if (!writer.setPageLayout(QPageLayout(sheet.paper, QPageLayout::Landscape,
                                          LandscapeMargins(sheet.margins, sheet.turnedClockwise),
                                          QPageLayout::Millimeter))) {
        const QMarginsF unknown = Sheet().margins;
        writer.setPageLayout(QPageLayout(sheet.paper, QPageLayout::Landscape, unknown, QPageLayout::Millimeter));
    }
    QPainter painter(&writer);
    PaintOnPage(painter, QRect(0, 0, writer.width(), writer.height()), picture);
    painter.end();
    return pdf;
}

// Whether the printer is gone from the service, as when it was deleted
// while it printed.
bool Gone(Connection& service, const Printer& printer)
{
    ipp_t* request = Request(IPP_OP_GET_PRINTER_ATTRIBUTES, printer.queue);
    AskFor(request, {"printer-state"});
    const Answer answer(cups.cupsDoRequest(service.ask(), request, "/"));
    return !service.stalled() && Failed(answer) && cups.cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
}

PrintProblem Refusal(ipp_status_t status, const Printer& printer)
{
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return PrintProblem::Refusing;
    case IPP_STATUS_ERROR_NOT_FOUND: return printer.missing();
    default: return PrintProblem::JobRefused;
    }
}

// A new job on the printer, its number, or 0 when the service refused it.
int CreateJob(Connection& service, const Printer& printer)
{
    ipp_t* request = Request(IPP_OP_CREATE_JOB, printer.queue);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.cupsUser());
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, kTitle);
    const Answer answer(cups.cupsDoRequest(service.ask(), request, Resource(printer.queue).constData()));
    if (Failed(answer)) return 0;
    return std::max(Integer(answer.get(), "job-id"), 0);
}

// Hands the page over as the job's one document and reads the service's
// own answer to it: a service that took the data and fell silent, or
// stopped taking it, has not answered, whatever libcups last heard.
PrintProblem SendDocument(Connection& service, const Printer& printer, int job, const QByteArray& pdf,
                          const PrintAttempt& attempt)
{
    bool sent = cups.cupsStartDocument(service.ask(), printer.queue.constData(), job, kTitle, CUPS_FORMAT_PDF, 1)
        == HTTP_STATUS_CONTINUE;
    constexpr qsizetype kPiece = 64 * 1024;
    for (qsizetype at = 0; sent && at < pdf.size() && !attempt.cancelled(); at += kPiece)
        sent = cups.cupsWriteRequestData(service.ask(), pdf.constData() + at,
                                         size_t(std::min(kPiece, pdf.size() - at)))
            == HTTP_STATUS_CONTINUE;
    if (service.stalled()) return PrintProblem::NotAnswering;
    if (!sent || attempt.cancelled()) return PrintProblem::NotSent;
    const Answer answer(cups.cupsGetResponse(service.ask(), Resource(printer.queue).constData()));
    if (service.stalled()) return PrintProblem::NotAnswering;
    if (!answer) return PrintProblem::NotSent;
    const ipp_status_t status = cups.ippGetStatusCode(answer.get());
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE ? PrintProblem::None : Refusal(status, printer);
}

// The job and its printer as the service shows them now.
CupsJobView LookAtJob(Connection& service, const Printer& printer, int job, bool& printerGone)
{
    CupsJobView view;
    ipp_t* jobRequest = Request(IPP_OP_GET_JOB_ATTRIBUTES, printer.queue);
    cups.ippAddInteger(jobRequest, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    AskFor(jobRequest, {"job-state", "job-state-reasons"});
    const Answer jobAnswer(cups.cupsDoRequest(service.ask(), jobRequest, "/"));
    if (service.stalled()) return view;
    view.listed = !Failed(jobAnswer);
    view.jobState = Integer(jobAnswer.get(), "job-state", 0);
    if (ipp_attribute_t* reasons = cups.ippFindAttribute(jobAnswer.get(), "job-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < cups.ippGetCount(reasons); ++i) view.jobReasons << cups.ippGetString(reasons, i, nullptr);
    ipp_t* printerRequest = Request(IPP_OP_GET_PRINTER_ATTRIBUTES, printer.queue);
    AskFor(printerRequest, {"printer-state"});
    const Answer printerAnswer(cups.cupsDoRequest(service.ask(), printerRequest, "/"));
    if (service.stalled()) return view;
    printerGone = Failed(printerAnswer) && cups.cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
    view.printerState = Integer(printerAnswer.get(), "printer-state", 0);
    return view;
}

// Follows the job until it has printed or shows that it will not, for
// kFollowJob at the most, as the Windows build follows the spooler's.
PrintProblem FollowJob(Connection& service, const Printer& printer, int job, const PrintAttempt& attempt)
{
    const Clock::time_point until = Clock::now() + kFollowJob;
    while (true) {
        const bool lastLook = Clock::now() >= until;
        bool printerGone = false;
        const CupsJobView view = LookAtJob(service, printer, job, printerGone);
        if (service.stalled()) return PrintProblem::NotAnswering;
        if (printerGone) return printer.missing();
        const CupsJobState state = JudgeCupsJob(view, lastLook);
        if (state.settled) return state.problem;
        if (attempt.cancelled()) return PrintProblem::None;
        std::this_thread::sleep_for(kLookAgain);
    }
}

// A job that will not print as it is, or of which the service may not
// have all, is withdrawn: the pupil is asked to print again, which would
// otherwise print it twice. On a connection of its own, as the print's
// own may be stuck in the middle of the document.
void Withdraw(const Printer& printer, int job, const PrintAttempt& attempt)
{
    Connection withdrawal(attempt, true);
    if (withdrawal.connected()) cups.cupsCancelJob2(withdrawal.ask(), printer.queue.constData(), job, 0);
}

// Hands the page over as one job and follows it to the printer.
PrintOutcome SendJob(Connection& service, const Printer& printer, const QByteArray& pdf, const PrintAttempt& attempt)
{
    const int job = CreateJob(service, printer);
    if (service.stalled()) return Problem(PrintProblem::NotAnswering, printer.name());
    if (job == 0) return Problem(Refusal(cups.cupsLastError(), printer), printer.name());
    PrintProblem problem = SendDocument(service, printer, job, pdf, attempt);
    // Wholly handed over: a pupil who gives up the wait now leaves it to print.
    if (problem == PrintProblem::None) problem = FollowJob(service, printer, job, attempt);
    if (problem == PrintProblem::None) return Problem(PrintProblem::None, printer.name());
    // A job the service has ended, or taken away with its printer, is gone.
    if (problem != PrintProblem::JobCancelled && problem != PrintProblem::JobAborted && problem != printer.missing())
        Withdraw(printer, job, attempt);
    // A printer deleted meanwhile takes its jobs with it.
    if (problem != PrintProblem::NotAnswering && problem != printer.missing() && Gone(service, printer))
        problem = printer.missing();
    return Problem(problem, printer.name());
}

PrintOutcome PrintOnCups(const QImage& picture, const PrintAttempt& attempt)
{
    if (!LoadCups()) return Problem(PrintProblem::NoPrintLibrary);
    Connection service(attempt);
    if (!service.connected())
        return Problem(service.stalled() ? PrintProblem::NotAnswering : PrintProblem::NoService);
    Printer printer;
    const PrintOutcome found = FindPrinter(service, printer);
    if (found.problem != PrintProblem::None || attempt.cancelled()) return found;
    return SendJob(service, printer, PageAsPdf(picture, printer.sheet), attempt);
}

}  // namespace

PrintService* PrintService::Create(QObject* parent)
{
    // Every wait is bounded here already, request by request.
    return new WorkerPrintService(QStringLiteral("CUPS"), PrintOnCups, {}, parent);
}
