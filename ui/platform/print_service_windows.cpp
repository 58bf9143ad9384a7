// The print service on Windows: the spooler. Qt takes the default printer
// even when it is paused or offline and does not tell what became of the
// job, so the spooler is asked before and after, on a thread of its own:
// a spooler that hangs holds up only that thread, which the window never
// waits for.
#include "ui/platform/print_service.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <windows.h>
#include <winspool.h>

#include <vector>

namespace {

LPWSTR Wide(QString& text)
{
    return reinterpret_cast<LPWSTR>(text.data());
}

class PrinterHandle {
public:
    explicit PrinterHandle(QString name)
    {
        if (!OpenPrinterW(Wide(name), &handle_, nullptr)) handle_ = nullptr;
    }
    ~PrinterHandle()
    {
        if (handle_) ClosePrinter(handle_);
    }
    PrinterHandle(const PrinterHandle&) = delete;
    PrinterHandle& operator=(const PrinterHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// The spooler's way of answering: ask for the size, then for the data.
std::vector<BYTE> PrinterInfo2(HANDLE printer)
{
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !GetPrinterW(printer, 2, buffer.data(), needed, &needed)) return {};
    return buffer;
}

struct Job {
    DWORD id;
    DWORD status;
};

std::vector<Job> Jobs(HANDLE printer)
{
    DWORD needed = 0, count = 0;
    EnumJobsW(printer, 0, 0xFFFF, 1, nullptr, 0, &needed, &count);
    if (needed == 0) return {};
    std::vector<BYTE> buffer(needed);
    if (!EnumJobsW(printer, 0, 0xFFFF, 1, buffer.data(), needed, &needed, &count)) return {};
    const auto* entries = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
    std::vector<Job> jobs;
    for (DWORD i = 0; i < count; ++i) jobs.push_back({entries[i].JobId, entries[i].Status});
    return jobs;
}

DWORD NewestJob(HANDLE printer)
{
    DWORD newest = 0;
    for (const Job& job : Jobs(printer))
        if (job.id > newest) newest = job.id;
    return newest;
}

bool AnyPrinterInstalled()
{
    DWORD needed = 0, count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    return needed > 0;
}

QString DefaultPrinterName()
{
    DWORD length = 0;
    GetDefaultPrinterW(nullptr, &length);
    if (length == 0) return {};
    std::vector<wchar_t> name(length);
    if (!GetDefaultPrinterW(name.data(), &length)) return {};
    return QString::fromWCharArray(name.data());
}

// Why the printer cannot take a job now; nothing when it can.
PrintProblem StateProblem(const PRINTER_INFO_2W& info)
{
    const DWORD status = info.Status;
    if (status & PRINTER_STATUS_PAUSED) return PrintProblem::Stopped;
    if ((status & (PRINTER_STATUS_OFFLINE | PRINTER_STATUS_NOT_AVAILABLE | PRINTER_STATUS_SERVER_UNKNOWN))
        || (info.Attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE))
        return PrintProblem::Offline;
    if (status & PRINTER_STATUS_PAPER_OUT) return PrintProblem::PaperOut;
    if (status & (PRINTER_STATUS_ERROR | PRINTER_STATUS_PAPER_JAM | PRINTER_STATUS_PAPER_PROBLEM
                  | PRINTER_STATUS_NO_TONER | PRINTER_STATUS_DOOR_OPEN | PRINTER_STATUS_USER_INTERVENTION
                  | PRINTER_STATUS_OUTPUT_BIN_FULL | PRINTER_STATUS_PENDING_DELETION))
        return PrintProblem::PrinterError;
    return PrintProblem::None;
}

// A job that the spooler has passed on or finished is gone from its list;
// one handed over since `newestBefore` that stays shows whether it failed.
PrintProblem JobProblem(HANDLE printer, DWORD newestBefore)
{
    for (const Job& job : Jobs(printer)) {
        if (job.id <= newestBefore) continue;
        if (job.status & (JOB_STATUS_ERROR | JOB_STATUS_OFFLINE | JOB_STATUS_PAPEROUT | JOB_STATUS_BLOCKED_DEVQ
                          | JOB_STATUS_USER_INTERVENTION))
            return PrintProblem::PrinterError;
        if (job.status & (JOB_STATUS_DELETING | JOB_STATUS_DELETED)) return PrintProblem::NotSent;
    }
    return PrintProblem::None;
}

// One landscape page with the picture as large as fits, centred.
bool PrintPicture(const QImage& picture, const QString& name)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != name) return false;
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("Orvane"));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    PaintOnPage(painter, QRect(0, 0, printer.width(), printer.height()), picture);
    return painter.end() && printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}

PrintOutcome PrintOnDefault(const QImage& picture, const PrintAttempt& attempt)
{
    QString name = DefaultPrinterName();
    if (name.isEmpty()) return {AnyPrinterInstalled() ? PrintProblem::NoDefaultPrinter : PrintProblem::NoPrinter, {}};
    const PrinterHandle printer(name);
    const std::vector<BYTE> info = printer.get() ? PrinterInfo2(printer.get()) : std::vector<BYTE>();
    if (info.empty()) return {PrintProblem::Offline, name};
    if (const PrintProblem state = StateProblem(*reinterpret_cast<const PRINTER_INFO_2W*>(info.data()));
        state != PrintProblem::None)
        return {state, name};
    const DWORD newestBefore = NewestJob(printer.get());
    if (attempt.cancelled()) return {};
    if (!PrintPicture(picture, name)) return {PrintProblem::NotSent, name};
    return {JobProblem(printer.get(), newestBefore), name};
}

class SpoolerPrintService final : public PrintService {
public:
    using PrintService::PrintService;

    QString name() const override { return QStringLiteral("印刷スプーラー"); }

    void print(const QImage& picture) override
    {
        runAside([picture](const PrintAttempt& attempt) { return PrintOnDefault(picture, attempt); });
    }
};

}  // namespace

PrintService* PrintService::Create(QObject* parent)
{
    auto* service = new SpoolerPrintService;
    service->setParent(parent);
    return service;
}
