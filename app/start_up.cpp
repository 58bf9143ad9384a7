#include "app/start_up.h"

#include "app/platform/start_up_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include <unistd.h>

namespace {

constexpr const char* kNoScreen = "Orvane を起動できません。画面（ディスプレイ）に接続できませんでした。\n"
                                  "デスクトップの画面から起動してください。\n";
constexpr const char* kNoMemory = "Orvane を起動できません。メモリーが足りません。\n"
                                  "ほかのプログラムを閉じてから、もう一度起動してください。\n";
constexpr const char* kFilesMissing = "Orvane を起動できません。プログラムのファイルが見つからないか、壊れています。\n"
                                      "Orvane をインストールし直してください。\n";
constexpr const char* kStartFailed = "Orvane を起動できませんでした。メモリーが足りないおそれがあります。\n"
                                     "ほかのプログラムを閉じてから、もう一度起動してください。\n";

// What a start-up that ran out of memory may end with.
constexpr int kCrashSignals[] = {
    SIGSEGV,
#ifdef SIGBUS
    SIGBUS,
#endif
    SIGABRT,
};

// A start-up short of memory can also stop dead, waiting for an answer of
// the screen's connection that never comes; it ends after this long, where
// the platform can watch the time (start_up_watch.h).
constexpr unsigned kLongestStartSeconds = 20;

bool startingUp = true;
QtMessageHandler toolkitHandler = nullptr;

[[noreturn]] void Fail(const char* message)
{
    // Only what is safe inside a signal handler: this also ends a crash.
    const ssize_t written = write(STDERR_FILENO, message, std::strlen(message));
    static_cast<void>(written);
    ShowStartUpFailure(message);
    _exit(1);
}

// Whether a sizeable block of memory can still be had.
bool MemoryLeft()
{
    void* block = std::malloc(32 * 1024 * 1024);
    std::free(block);
    return block != nullptr;
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (startingUp) {
        // The toolkit goes on without the thread it could not start, and
        // then never sees an event.
        if (text.startsWith(QLatin1String("QThread::start: Thread creation error"))) Fail(kNoMemory);
        // The connection to the screen could not get the memory it needs.
        if (text.startsWith(QLatin1String("The X11 connection broke")))
            Fail(text.contains(QLatin1String("Out of memory")) ? kNoMemory : kNoScreen);
        // The window's picture could not be made: it would stay blank.
        if (text.startsWith(QLatin1String("QPainter::begin: Paint device returned engine == 0"))) Fail(kNoMemory);
        // Without a platform plug-in the toolkit aborts; that is no screen
        // to reach, or no memory to load the plug-in into.
        if (type == QtFatalMsg) Fail(MemoryLeft() ? kNoScreen : kNoMemory);
    }
    toolkitHandler(type, context, text);
}

void OnCrash(int)
{
    Fail(kStartFailed);
}

void OnTerminate()
{
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            Fail(kNoMemory);
        } catch (...) {
        }
    }
    std::abort();
}

class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Once this paint is done, the window stands.
            QTimer::singleShot(0, [] {
                startingUp = false;
                for (int sig : kCrashSignals) std::signal(sig, SIG_DFL);
                EndStartUpTimeWatch();
            });
            deleteLater();
        }
        return false;
    }
};

}  // namespace

StartUpWatch::StartUpWatch()
{
    switch (ForeseeStartUpFailure()) {
    case ForeseenFailure::None: break;
    case ForeseenFailure::NoMemory: Fail(kNoMemory);
    case ForeseenFailure::FilesMissing: Fail(kFilesMissing);
    }
    toolkitHandler = qInstallMessageHandler(OnMessage);
    // Memory can run out at any time; the words are the same then.
    std::set_terminate(OnTerminate);
    for (int sig : kCrashSignals) std::signal(sig, OnCrash);
    WatchStartUpTime(kLongestStartSeconds, OnCrash);
}

void StartUpWatch::watchUntilPainted(QWidget* window)
{
    window->installEventFilter(new FirstPaint(window));
}
