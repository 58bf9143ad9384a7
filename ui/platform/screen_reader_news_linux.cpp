// Screen readers on Linux, told over the AT-SPI bus.
//
// The toolkit's bridge to the bus (Qt 6.4) sends a change of description
// with a reference to the object instead of the new text, and passes on
// only the checked, active and disabled changes of state: Orca reads the
// text from the event and says nothing, and the expanded state never
// reaches the bus, so a client that keeps the states it was told (as
// Orca does) reports a panel the wrong way round. So these events are sent
// here as the bus defines them, the text and the state in the event, on
// the bridge's own connection: clients take the sender of an event for the
// application whose object it names.
#include "ui/platform/screen_reader_news.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QWidget>

namespace {

// The bridge, where the platform's accessibility is the bus at all (the
// offscreen platform has none).
QSpiAccessibleBridge* Bridge()
{
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    return platform ? dynamic_cast<QSpiAccessibleBridge*>(platform->accessibility()) : nullptr;
}

// An event of the bus's Object events about `widget`: its kind, the
// detail and its two numbers, the value, and the application that sends it.
void Send(QWidget* widget, const char* kind, const char* detail, int detail1, const QVariant& value)
{
    if (!widget || !QAccessible::isActive()) return;
    QSpiAccessibleBridge* bridge = Bridge();
    QAccessibleInterface* object = QAccessible::queryAccessibleInterface(widget);
    if (!bridge || !object) return;
    const QDBusConnection bus = bridge->dBusConnection();
    if (!bus.isConnected()) return;
    // The bridge names an object by its id under this path.
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(object));
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService() << QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"));
    application.endStructure();
    QDBusMessage event = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                    QString::fromLatin1(kind));
    event << QString::fromLatin1(detail) << detail1 << 0 << QVariant::fromValue(QDBusVariant(value))
          << QVariant::fromValue(application);
    bus.send(event);
}

}  // namespace

void TellDescriptionChanged(QWidget* widget, const QString& text)
{
    Send(widget, "PropertyChange", "accessible-description", 0, text);
}

void TellExpandedChanged(QWidget* button, bool expanded)
{
    Send(button, "StateChanged", "expanded", expanded ? 1 : 0, 0);
    Send(button, "StateChanged", "collapsed", expanded ? 0 : 1, 0);
}

void TellMessage(QWidget* focused, const QString& text)
{
    TellDescriptionChanged(focused, text);
}
