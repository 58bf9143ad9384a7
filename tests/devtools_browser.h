#pragma once

#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

#include <deque>
#include <utility>

// Debian's Chromium, headless, driven through its DevTools protocol over a
// pipe (no port, no network): one page, with the browser's own input and
// screenshots. The browser is the one named by ORVANE_CHROMIUM, else
// chromium on PATH, with the switches given beside its own.
class DevToolsBrowser {
public:
    explicit DevToolsBrowser(const QList<QByteArray>& switches = {});
    ~DevToolsBrowser();
    DevToolsBrowser(const DevToolsBrowser&) = delete;
    DevToolsBrowser& operator=(const DevToolsBrowser&) = delete;

    bool started() const { return !session_.isEmpty(); }
    const QString& failure() const { return failure_; }

    // A command to the page; its result, or a result with "error" set.
    QJsonObject call(const QString& method, const QJsonObject& params = {}, int timeoutMs = 30000);
    // The next event of that name (earlier ones are dropped), or an empty object.
    QJsonObject waitForEvent(const QString& method, int timeoutMs);
    // Events of that name that came since the last call, in order.
    QList<QJsonObject> takeEvents(const QString& method);

    QJsonValue evaluate(const QString& expression, bool awaitPromise = false);
    // The page's pixels in CSS pixels of the viewport.
    QImage screenshot(const QRect& clip);
    // The whole viewport in device pixels.
    QImage view();

    // The browser's own input, at page coordinates. A pointer is "mouse"
    // or "pen".
    void mouse(const QString& type, QPointF at, int buttons, const QString& pointer = QStringLiteral("mouse"));
    // The points' fingers are numbered in their order from firstFinger; a
    // touchEnd with points lifts those fingers alone.
    void touch(const QString& type, const QList<QPointF>& points, int firstFinger = 0);
    // The same with each point's finger named (its id and where it is).
    void touchFingers(const QString& type, const QList<std::pair<int, QPointF>>& fingers);
    // Each character of the text pressed and let go on the keyboard.
    void type(const QString& text);
    // A named key, such as "Enter" or "Escape", pressed and let go.
    void key(const QString& name, int windowsKeyCode);

    // The page printed to PDF as the browser prints it, with the page size
    // and margins its style asks for; empty when that failed.
    QByteArray printToPdf();

private:
    bool send(const QJsonObject& message);
    bool readMessage(QJsonObject& message, int timeoutMs);
    QJsonObject commandOnTarget(const QString& method, const QJsonObject& params, const QString& session,
                                int timeoutMs);

    QTemporaryDir profile_;
    pid_t pid_ = -1;
    int toBrowser_ = -1;
    int fromBrowser_ = -1;
    QByteArray pending_;
    std::deque<QJsonObject> events_;
    int lastId_ = 0;
    QString session_;
    QString failure_;
};
