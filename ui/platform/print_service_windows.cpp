// The print service on Windows: the spooler. Qt takes the default printer
// even when it is paused or offline and does not tell what became of the
// job, so the spooler is asked before and after.
#include "ui/platform/print_service.h"

#include <windows.h>
#include <winspool.h>

#include <vector>

namespace {

// The printer chosen by the last FindDefaultPrinter and the newest job it
// held then, so that JobRefusal looks only at the jobs handed over since.
QString chosenPrinter;
DWORD newestJobBefore = 0;

DefaultPrinter Problem(const QString& text)
{
    return {QString(), text};
}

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

// Why the printer cannot take a job now, for the pupil; nothing when it can.
QString StateProblem(const PRINTER_INFO_2W& info, const QString& name)
{
    const DWORD status = info.Status;
    if (status & PRINTER_STATUS_PAUSED)
        return QStringLiteral("プリンター「%1」は停止しています。\n"
                              "プリンターを再開してから、もう一度印刷してください。")
            .arg(name);
    if ((status & (PRINTER_STATUS_OFFLINE | PRINTER_STATUS_NOT_AVAILABLE | PRINTER_STATUS_SERVER_UNKNOWN))
        || (info.Attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE))
        return QStringLiteral("プリンター「%1」はオフラインです。\n"
                              "プリンターの電源と接続を確かめてから、もう一度印刷してください。")
            .arg(name);
    if (status & PRINTER_STATUS_PAPER_OUT)
        return QStringLiteral("プリンター「%1」の用紙がありません。\n"
                              "用紙を入れてから、もう一度印刷してください。")
            .arg(name);
    if (status & (PRINTER_STATUS_ERROR | PRINTER_STATUS_PAPER_JAM | PRINTER_STATUS_PAPER_PROBLEM
                  | PRINTER_STATUS_NO_TONER | PRINTER_STATUS_DOOR_OPEN | PRINTER_STATUS_USER_INTERVENTION
                  | PRINTER_STATUS_OUTPUT_BIN_FULL | PRINTER_STATUS_PENDING_DELETION))
        return QStringLiteral("プリンター「%1」でエラーが起きています。\n"
                              "プリンターを確かめてから、もう一度印刷してください。")
            .arg(name);
    return {};
}

}  // namespace

DefaultPrinter FindDefaultPrinter()
{
    chosenPrinter.clear();
    const QString name = DefaultPrinterName();
    if (name.isEmpty()) {
        if (!AnyPrinterInstalled())
            return Problem(QStringLiteral("プリンターが見つかりません。\n"
                                          "プリンターを設定してから、もう一度印刷してください。"));
        return Problem(QStringLiteral("既定のプリンターが設定されていません。\n"
                                      "既定のプリンターを設定してから、もう一度印刷してください。"));
    }
    const PrinterHandle printer(name);
    const std::vector<BYTE> info = printer.get() ? PrinterInfo2(printer.get()) : std::vector<BYTE>();
    if (info.empty())
        return Problem(QStringLiteral("プリンター「%1」に接続できません。\n"
                                      "プリンターの電源と接続を確かめてから、もう一度印刷してください。")
                           .arg(name));
    const QString problem = StateProblem(*reinterpret_cast<const PRINTER_INFO_2W*>(info.data()), name);
    if (!problem.isEmpty()) return Problem(problem);
    chosenPrinter = name;
    newestJobBefore = NewestJob(printer.get());
    return {name, QString()};
}

QString JobRefusal()
{
    if (chosenPrinter.isEmpty()) return {};
    const PrinterHandle printer(chosenPrinter);
    if (!printer.get()) return {};
    // A job that the spooler has passed on or finished is gone from the
    // list; one that stays shows whether it went wrong.
    for (const Job& job : Jobs(printer.get())) {
        if (job.id <= newestJobBefore) continue;
        if (job.status & (JOB_STATUS_ERROR | JOB_STATUS_OFFLINE | JOB_STATUS_PAPEROUT | JOB_STATUS_BLOCKED_DEVQ
                          | JOB_STATUS_USER_INTERVENTION))
            return QStringLiteral("プリンター「%1」で印刷中にエラーが起きました。").arg(chosenPrinter);
        if (job.status & (JOB_STATUS_DELETING | JOB_STATUS_DELETED))
            return QStringLiteral("印刷が取り消されました。");
    }
    return {};
}
