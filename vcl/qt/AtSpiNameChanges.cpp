#include "vcl/qt/AtSpiNameChanges.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLibraryInfo>
#include <QVersionNumber>

namespace {

// As Qt's bridge names them (Qt 6.4's src/gui/accessible/linux/dbusconnection.cpp and
// atspiadaptor.cpp): its connection to the accessibility bus, and the paths of its objects.
const QString BridgeConnection = QStringLiteral("a11y");
const QString ObjectPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");
const QString RootPath = ObjectPathPrefix + QStringLiteral("root");

QString PathOf(QAccessibleInterface* object) {
    if (object->role() == QAccessible::Application)
        return RootPath;
    return ObjectPathPrefix + QString::number(QAccessible::uniqueId(object));
}

// An AT-SPI object reference, (bus name, path): the application's root, which every event of
// Qt's bridge names as its sender.
QVariant RootReference(const QDBusConnection& bus) {
    QDBusArgument reference;
    reference.beginStructure();
    reference << bus.baseService() << QDBusObjectPath(RootPath);
    reference.endStructure();
    return QVariant::fromValue(reference);
}

void SendNameChanged(const QDBusConnection& bus, QAccessibleInterface* object) {
    QDBusMessage signal =
        QDBusMessage::createSignal(PathOf(object), QStringLiteral("org.a11y.atspi.Event.Object"),
                                   QStringLiteral("PropertyChange"));
    signal << QStringLiteral("accessible-name") << 0 << 0
           << QVariant::fromValue(QDBusVariant(object->text(QAccessible::Name)))
           << RootReference(bus);
    bus.send(signal);
}

QAccessible::UpdateHandler forwardUpdate = nullptr;

void Forward(QAccessibleEvent* event) {
    if (forwardUpdate) {
        forwardUpdate(event);
        return;
    }
    // Qt's own delivery runs when no handler is installed.
    const QAccessible::UpdateHandler installed = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(installed);
}

void FilterUpdate(QAccessibleEvent* event) {
    if (event->type() == QAccessible::NameChanged) {
        const QDBusConnection bus(BridgeConnection);
        if (bus.isConnected()) {
            SendNameChanged(bus, event->accessibleInterface());
            return;
        }
    }
    Forward(event);
}

} // namespace

namespace vcl::qt {

void MakeNameChangesCarryTheName() {
    if (QLibraryInfo::version() < QVersionNumber(6, 5))
        forwardUpdate = QAccessible::installUpdateHandler(FilterUpdate);
}

} // namespace vcl::qt
