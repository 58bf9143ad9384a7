/*
 * Runs Chromium as a child process and talks to it over two pipes, in JSON messages that each end
 * in a NUL byte. The constructor forks the browser and attaches to its first page; session_ stays
 * empty if any step fails, with the reason in failure_. Commands go through commandOnTarget, which
 * sends one under a new id and reads until that id is answered. Events met on the way are queued
 * in events_, where waitForEvent and takeEvents look for them. All calls block and share the read
 * buffer and the queue, with no locking.
 */
#include "devtools_browser.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString BrowserProgram()
{
    // A variable set to nothing counts as unset. findExecutable gives an empty string when it
    // finds nothing, which the constructor reports as a failure.
    const QString named = qEnvironmentVariable("ORVANE_CHROMIUM");
    if (!named.isEmpty()) return named;
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

}  // namespace

DevToolsBrowser::DevToolsBrowser(const QList<QByteArray>& switches)
{
    const QString program = BrowserProgram();
    if (program.isEmpty()) {
        failure_ = QStringLiteral("no chromium on PATH (ORVANE_CHROMIUM names another browser)");
        return;
    }
    // The program stays first, since it is both argv[0] and the path execv runs; the switch for
    // root is therefore inserted at index 1. The blank page at the end is the target attached to
    // below.
    QList<QByteArray> args = {
        program.toLocal8Bit(),
        "--headless",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--hide-scrollbars",
        "--window-size=1280,900",
        "--user-data-dir=" + profile_.path().toLocal8Bit(),
        "--remote-debugging-pipe",
    };
    args += switches;
    args.append("about:blank");
    // Chromium refuses to run as root inside its sandbox.
    if (geteuid() == 0) args.insert(1, "--no-sandbox");

    // Each pair is {read end, write end}. Close-on-exec keeps the parent's ends out of the
    // browser: if it held the write end of its own command pipe, closing toBrowser_ would never
    // show it an end of input.
    int commands[2], answers[2];
    if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(answers, O_CLOEXEC) != 0) {
        failure_ = QStringLiteral("no pipe to the browser");
        return;
    }
    // Built before the fork, because the child opens this path and the parent names it in its
    // failure text.
    const QByteArray log = (profile_.path() + QStringLiteral("/browser.log")).toLocal8Bit();
    pid_ = fork();
    if (pid_ == 0) {
        // The browser reads commands from descriptor 3 and answers on 4.
        const int in = fcntl(commands[0], F_DUPFD, 10), out = fcntl(answers[1], F_DUPFD, 10);
        // The copies are made at 10 or above first, so that neither dup2 overwrites a pipe end
        // still needed: were answers[1] itself 3, the first dup2 would destroy it. Descriptors
        // made by dup2 do not close on exec. _exit leaves without running the parent's exit
        // handlers in the child.
        if (in < 0 || out < 0 || dup2(in, 3) < 0 || dup2(out, 4) < 0) _exit(127);
        const int logFd = open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Without a log file the browser still runs, writing to the output it inherited.
        if (logFd >= 0) {
            dup2(logFd, 1);
            dup2(logFd, 2);
        }
        // execv wants a null-terminated array of pointers; they point into args, which stays alive
        // and unchanged until the call.
        std::vector<char*> argv;
        for (QByteArray& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv failed. The child's pipe ends close with it, so the parent reads
        // an end of file instead of waiting out its time limit.
        _exit(127);
    }
    // The parent gives up the child's ends. If it kept answers[1] open, read would never report an
    // end of file after the browser died.
    close(commands[0]);
    close(answers[1]);
    toBrowser_ = commands[1];
    fromBrowser_ = answers[0];
    // The descriptors are already stored, so the destructor closes them; a negative pid_ makes it
    // skip the kill.
    if (pid_ < 0) {
        failure_ = QStringLiteral("could not start %1").arg(program);
        return;
    }

    // Sent with no session, so it addresses the browser itself. An error result has no
    // targetInfos, and then the loop runs zero times and session_ stays empty.
    const QJsonObject targets = commandOnTarget(QStringLiteral("Target.getTargets"), {}, QString(), 30000);
    for (const QJsonValue& target : targets[QStringLiteral("targetInfos")].toArray()) {
        if (target[QStringLiteral("type")].toString() != QLatin1String("page")) continue;
        // With flatten, messages of the page travel on this same pipe and are marked by a
        // sessionId, not wrapped inside other messages.
        const QJsonObject attached = commandOnTarget(
            QStringLiteral("Target.attachToTarget"),
            {{QStringLiteral("targetId"), target[QStringLiteral("targetId")]}, {QStringLiteral("flatten"), true}},
            QString(), 30000);
        session_ = attached[QStringLiteral("sessionId")].toString();
        break;
    }
    if (session_.isEmpty()) failure_ = QStringLiteral("%1 gave no page to drive (see %2)").arg(program, log);
}

DevToolsBrowser::~DevToolsBrowser()
{
    if (toBrowser_ >= 0) close(toBrowser_);
    if (fromBrowser_ >= 0) close(fromBrowser_);
    if (pid_ <= 0) return;
    // Closing the pipe asks the browser to quit; it is made to.
    kill(pid_, SIGTERM);
    // Fifty checks 100 ms apart give the browser about five seconds to leave. After that it is
    // killed and waited for, so no zombie remains, and profile_ removes its directory only after
    // this body has ended.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        usleep(100'000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

bool DevToolsBrowser::send(const QJsonObject& message)
{
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    // The NUL marks the end of the message; compact JSON holds none itself, as control characters
    // are escaped.
    bytes.append('\0');
    qsizetype written = 0;
    while (written < bytes.size()) {
        // A pipe may take only part of the bytes, so the loop goes on from the count written so
        // far.
        const ssize_t n = write(toBrowser_, bytes.constData() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += n;
    }
    return true;
}

bool DevToolsBrowser::readMessage(QJsonObject& message, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // One read may bring half a message or several. What follows the first NUL stays in pending_
    // for the next call, and the pipe is not touched while a whole message is waiting.
    while (!pending_.contains('\0')) {
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0) return false;
        pollfd wait{fromBrowser_, POLLIN, 0};
        // On a timeout or a signal the loop returns to the clock, which decides whether time is
        // left.
        if (poll(&wait, 1, left) <= 0) continue;
        char chunk[65536];
        const ssize_t n = read(fromBrowser_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the browser closed its end; callers get the same false as for a timeout.
        if (n <= 0) return false;
        pending_.append(chunk, n);
    }
    const qsizetype end = pending_.indexOf('\0');
    // Text that is not a JSON object becomes an empty object, which has neither id nor method, so
    // the callers pass over it.
    message = QJsonDocument::fromJson(pending_.left(end)).object();
    pending_.remove(0, end + 1);
    return true;
}

QJsonObject DevToolsBrowser::commandOnTarget(const QString& method, const QJsonObject& params, const QString& session,
                                             int timeoutMs)
{
    QJsonObject command{{QStringLiteral("id"), ++lastId_}, {QStringLiteral("method"), method},
                        {QStringLiteral("params"), params}};
    if (!session.isEmpty()) command[QStringLiteral("sessionId")] = session;
    if (!send(command)) return {{QStringLiteral("error"), QStringLiteral("the browser is gone")}};
    QElapsedTimer clock;
    clock.start();
    QJsonObject message;
    // One clock covers all messages read, so a stream of events does not restart the time limit
    // for the answer.
    while (readMessage(message, std::max(1, timeoutMs - int(clock.elapsed())))) {
        // Ids start at 1 and a missing id reads as 0, so an event cannot pass for the answer. A
        // late answer to a command that timed out has an older id and is dropped.
        if (message[QStringLiteral("id")].toInt() == lastId_) {
            if (message.contains(QStringLiteral("error")))
                return {{QStringLiteral("error"), QString::fromUtf8(QJsonDocument(message[QStringLiteral("error")].toObject())
                                                                        .toJson(QJsonDocument::Compact))}};
            return message[QStringLiteral("result")].toObject();
        }
        if (message.contains(QStringLiteral("method"))) events_.push_back(message);
    }
    return {{QStringLiteral("error"), QStringLiteral("no answer to %1").arg(method)}};
}

QJsonObject DevToolsBrowser::call(const QString& method, const QJsonObject& params, int timeoutMs)
{
    return commandOnTarget(method, params, session_, timeoutMs);
}

QJsonObject DevToolsBrowser::waitForEvent(const QString& method, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // The queue is searched before the clock is read, so an event already queued is returned
        // even when no time is left. With A and B queued, waiting for B discards A for good.
        while (!events_.empty()) {
            const QJsonObject event = events_.front();
            events_.pop_front();
            if (event[QStringLiteral("method")].toString() == method) return event[QStringLiteral("params")].toObject();
        }
        QJsonObject message;
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !readMessage(message, left)) return {};
        if (message.contains(QStringLiteral("method"))) events_.push_back(message);
    }
}

QList<QJsonObject> DevToolsBrowser::takeEvents(const QString& method)
{
    QList<QJsonObject> taken;
    QJsonObject message;
    while (readMessage(message, 0))
        if (message.contains(QStringLiteral("method"))) events_.push_back(message);
    for (auto it = events_.begin(); it != events_.end();) {
        if ((*it)[QStringLiteral("method")].toString() == method) {
            taken.append((*it)[QStringLiteral("params")].toObject());
            // erase gives the next element, so the iterator steps on only in the other branch;
            // events of other names keep their place for later calls.
            it = events_.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

QJsonValue DevToolsBrowser::evaluate(const QString& expression, bool awaitPromise)
{
    const QJsonObject result = call(QStringLiteral("Runtime.evaluate"),
                                    {{QStringLiteral("expression"), expression},
                                     {QStringLiteral("returnByValue"), true},
                                     {QStringLiteral("awaitPromise"), awaitPromise}});
    // The command's result holds a remote object that is itself called result, and returnByValue
    // puts plain JSON in its value. After an error the lookup yields an undefined value.
    return result[QStringLiteral("result")][QStringLiteral("value")];
}

QImage DevToolsBrowser::screenshot(const QRect& clip)
{
    const QJsonObject shot = call(QStringLiteral("Page.captureScreenshot"),
                                  {{QStringLiteral("format"), QStringLiteral("png")},
                                   {QStringLiteral("clip"), QJsonObject{{QStringLiteral("x"), clip.x()},
                                                                        {QStringLiteral("y"), clip.y()},
                                                                        {QStringLiteral("width"), clip.width()},
                                                                        {QStringLiteral("height"), clip.height()},
                                                                        {QStringLiteral("scale"), 1}}}});
    // A failed call has no data, which ends as a null image. RGB32 makes every pixel opaque, so
    // colours compare equal to 0xFF-prefixed constants.
    const QByteArray png = QByteArray::fromBase64(shot[QStringLiteral("data")].toString().toLatin1());
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

QImage DevToolsBrowser::view()
{
    const QJsonObject shot = call(QStringLiteral("Page.captureScreenshot"), {{QStringLiteral("format"), QStringLiteral("png")}});
    const QByteArray png = QByteArray::fromBase64(shot[QStringLiteral("data")].toString().toLatin1());
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

void DevToolsBrowser::mouse(const QString& type, QPointF at, int buttons, const QString& pointer)
{
    // A plain move names no button, but a release must name the one let go although buttons is
    // then 0: "mouseReleased" with 0 still sends "left".
    call(QStringLiteral("Input.dispatchMouseEvent"),
         {{QStringLiteral("type"), type},
          {QStringLiteral("x"), at.x()},
          {QStringLiteral("y"), at.y()},
          {QStringLiteral("button"),
           type == QLatin1String("mouseMoved") && buttons == 0 ? QStringLiteral("none") : QStringLiteral("left")},
          {QStringLiteral("buttons"), buttons},
          {QStringLiteral("clickCount"), 1},
          {QStringLiteral("pointerType"), pointer}});
}

void DevToolsBrowser::type(const QString& text)
{
    // Splitting on the empty string gives one piece per UTF-16 unit, with an empty piece at each
    // end that is skipped: "ab" gives "a" and "b".
    for (const QString& character : text.split(QString(), Qt::SkipEmptyParts)) {
        call(QStringLiteral("Input.dispatchKeyEvent"), {{QStringLiteral("type"), QStringLiteral("keyDown")},
                                                        {QStringLiteral("key"), character},
                                                        {QStringLiteral("text"), character},
                                                        {QStringLiteral("unmodifiedText"), character}});
        call(QStringLiteral("Input.dispatchKeyEvent"),
             {{QStringLiteral("type"), QStringLiteral("keyUp")}, {QStringLiteral("key"), character}});
    }
}

void DevToolsBrowser::key(const QString& name, int windowsKeyCode)
{
    // A raw key press carries no text, so no character is typed by it. The name is sent as both
    // key and code, which suits keys where the two agree, such as "Escape".
    for (const char* type : {"rawKeyDown", "keyUp"})
        call(QStringLiteral("Input.dispatchKeyEvent"), {{QStringLiteral("type"), QString::fromLatin1(type)},
                                                        {QStringLiteral("key"), name},
                                                        {QStringLiteral("code"), name},
                                                        {QStringLiteral("windowsVirtualKeyCode"), windowsKeyCode}});
}

QByteArray DevToolsBrowser::printToPdf()
{
    const QJsonObject printed = call(QStringLiteral("Page.printToPDF"), {{QStringLiteral("preferCSSPageSize"), true},
                                                                         {QStringLiteral("printBackground"), true}});
    return QByteArray::fromBase64(printed[QStringLiteral("data")].toString().toLatin1());
}

void DevToolsBrowser::touch(const QString& type, const QList<QPointF>& points, int firstFinger)
{
    QList<std::pair<int, QPointF>> fingers;
    // Ids count up from firstFinger: two points with firstFinger 3 become fingers 3 and 4.
    int id = firstFinger;
    for (QPointF p : points) fingers.append({id++, p});
    touchFingers(type, fingers);
}

void DevToolsBrowser::touchFingers(const QString& type, const QList<std::pair<int, QPointF>>& fingers)
{
    QJsonArray touchPoints;
    for (const auto& [id, p] : fingers)
        touchPoints.append(QJsonObject{{QStringLiteral("x"), p.x()}, {QStringLiteral("y"), p.y()}, {QStringLiteral("id"), id}});
    call(QStringLiteral("Input.dispatchTouchEvent"),
         {{QStringLiteral("type"), type}, {QStringLiteral("touchPoints"), touchPoints}});
}
