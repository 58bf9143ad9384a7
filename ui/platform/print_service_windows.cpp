// The print service on Windows: the spooler, asked directly. Qt's print
// support takes the default printer even when it is paused or offline and
// keeps the job's number to itself, so neither the job's fate can be
// followed nor a job half handed over withdrawn; the page is drawn with
// GDI here instead, on the worker thread of runOnWorker. The spooler's calls
// have no time limit of their own: runOnWorker watches its silence.
#include "ui/platform/print_service.h"
#include "ui/platform/spooler_states_windows.h"

#include <windows.h>
#include <winspool.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The longest a single call may keep the print waiting.
constexpr auto kLongestSilence = std::chrono::seconds(15);
// How long a job handed over is followed for a sign of trouble; a job
// still on its way then is counted as printed, as the spooler has it.
constexpr auto kFollowJob = std::chrono::seconds(10);
constexpr auto kLookAgain = std::chrono::milliseconds(250);
const wchar_t* const kTitle = L"Orvane";

LPWSTR Wide(QString& text)
{
    return reinterpret_cast<LPWSTR>(text.data());
}

PrintOutcome Problem(PrintProblem problem, const QString& printer = QString())
{
    return {problem, printer};
}

PrintOutcome LastCallFailed(const QString& printer)
{
    return Problem(FailedCallProblem(GetLastError()), printer);
}

// What the spooler or GDI opened, closed when done with.
template <typename Handle, auto Close>
class Owned {
public:
    explicit Owned(Handle handle)
        : handle_(handle)
    {
    }
    ~Owned()
    {
        if (handle_) Close(handle_);
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Handle get() const { return handle_; }

private:
    Handle handle_;
};

HANDLE OpenedPrinter(QString name)
{
    HANDLE printer = nullptr;
    return OpenPrinterW(Wide(name), &printer, nullptr) ? printer : nullptr;
}

HDC PrinterDc(QString name, const std::vector<BYTE>& settings)
{
    return CreateDCW(L"WINSPOOL", Wide(name), nullptr, reinterpret_cast<const DEVMODEW*>(settings.data()));
}

// The spooler's way of answering: ask for the size, then for the data.
template <typename Ask>
std::vector<BYTE> Fetch(Ask ask)
{
    DWORD needed = 0;
    ask(nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !ask(buffer.data(), needed, &needed)) return {};
    return buffer;
}

std::vector<BYTE> PrinterInfo2(HANDLE printer)
{
    return Fetch([printer](BYTE* data, DWORD size, DWORD* needed) {
        return GetPrinterW(printer, 2, data, size, needed);
    });
}

const PRINTER_INFO_2W& AsInfo2(const std::vector<BYTE>& info)
{
    return *reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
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

// This user's settings for the printer (paper, quality), turned landscape.
std::vector<BYTE> LandscapeSettings(HANDLE printer, QString name)
{
    const LONG size = DocumentPropertiesW(nullptr, printer, Wide(name), nullptr, nullptr, 0);
    if (size <= 0) return {};
    std::vector<BYTE> buffer(size);
    auto* mode = reinterpret_cast<DEVMODEW*>(buffer.data());
    if (DocumentPropertiesW(nullptr, printer, Wide(name), mode, nullptr, DM_OUT_BUFFER) != IDOK) return {};
    mode->dmFields |= DM_ORIENTATION;
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    // The driver settles what depends on the orientation.
    if (DocumentPropertiesW(nullptr, printer, Wide(name), mode, mode, DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK) return {};
    return buffer;
}

// Draws the picture on the page, as large as fits on its printable area
// and centred.
bool DrawPage(HDC dc, const QImage& picture)
{
    const QImage bits = picture.convertToFormat(QImage::Format_RGB32);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = bits.width();
    format.bmiHeader.biHeight = -bits.height();  // top row first, as in the image
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    const QRect target = PlaceOnPage(QRect(0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)), bits.size());
    const int lines = StretchDIBits(dc, target.x(), target.y(), target.width(), target.height(), 0, 0, bits.width(),
                                    bits.height(), bits.constBits(), &format, DIB_RGB_COLORS, SRCCOPY);
    return lines != 0 && lines != int(GDI_ERROR);
}

// Follows the job until it is printed or shows that it will not print as
// it is, for kFollowJob at the most. A job that will not print is deleted:
// the pupil is asked to print again once the printer is put right, which
// would otherwise print it twice.
PrintProblem FollowJob(HANDLE printer, DWORD job, const PrintAttempt& attempt)
{
    const Clock::time_point until = Clock::now() + kFollowJob;
    while (true) {
        const std::vector<BYTE> jobInfo = Fetch([&](BYTE* data, DWORD size, DWORD* needed) {
            return GetJobW(printer, job, 1, data, size, needed);
        });
        const std::vector<BYTE> info = PrinterInfo2(printer);
        attempt.answered();
        const JobState state = JudgeJob(!jobInfo.empty(),
                                        jobInfo.empty() ? 0 : reinterpret_cast<const JOB_INFO_1W*>(jobInfo.data())->Status,
                                        info.empty() ? 0 : AsInfo2(info).Status,
                                        info.empty() ? 0 : AsInfo2(info).Attributes);
        if (state.settled) {
            if (state.problem != PrintProblem::None) SetJobW(printer, job, 0, nullptr, JOB_CONTROL_DELETE);
            return state.problem;
        }
        if (Clock::now() >= until || attempt.cancelled()) return PrintProblem::None;
        std::this_thread::sleep_for(kLookAgain);
    }
}

// The page as one job: started, drawn and handed over, or withdrawn when
// anything fails or the window gives up before it is handed over.
PrintOutcome SendPage(HANDLE printer, const QString& name, bool asksForFile, const QImage& picture,
                      const PrintAttempt& attempt)
{
    const std::vector<BYTE> settings = LandscapeSettings(printer, name);
    if (settings.empty()) return LastCallFailed(name);
    const Owned<HDC, DeleteDC> dc(PrinterDc(name, settings));
    attempt.answered();
    if (!dc.get()) return LastCallFailed(name);
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = kTitle;
    if (asksForFile) attempt.waitForPupil();
    const int job = StartDocW(dc.get(), &document);
    attempt.answered();
    if (job <= 0) return LastCallFailed(name);
    const bool drawn = StartPage(dc.get()) > 0 && DrawPage(dc.get(), picture) && EndPage(dc.get()) > 0;
    attempt.answered();
    if (!drawn || attempt.cancelled()) {
        const PrintOutcome failed = LastCallFailed(name);
        AbortDoc(dc.get());
        return failed;
    }
    if (EndDoc(dc.get()) <= 0) return LastCallFailed(name);
    attempt.answered();
    return Problem(FollowJob(printer, DWORD(job), attempt), name);
}

PrintOutcome PrintOnDefault(const QImage& picture, const PrintAttempt& attempt)
{
    const QString name = DefaultPrinterName();
    if (name.isEmpty())
        return Problem(AnyPrinterInstalled() ? PrintProblem::NoDefaultPrinter : PrintProblem::NoPrinter);
    const Owned<HANDLE, ClosePrinter> printer(OpenedPrinter(name));
    attempt.answered();
    if (!printer.get()) return LastCallFailed(name);
    const std::vector<BYTE> info = PrinterInfo2(printer.get());
    attempt.answered();
    if (info.empty()) return LastCallFailed(name);
    if (const PrintProblem state = PrinterProblem(AsInfo2(info).Status, AsInfo2(info).Attributes);
        state != PrintProblem::None)
        return Problem(state, name);
    if (attempt.cancelled()) return {};
    return SendPage(printer.get(), name, PortAsksForFile(AsInfo2(info).pPortName), picture, attempt);
}

}  // namespace

PrintService* PrintService::Create(QObject* parent)
{
    return new WorkerPrintService(QStringLiteral("印刷スプーラー"), PrintOnDefault,
                                 std::chrono::duration_cast<std::chrono::milliseconds>(kLongestSilence), parent);
}
