// A screen reader's stand-in for the window benchmarks run under bench/a11y_session.sh.
#pragma once

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QWidget>

#include <chrono>

namespace bench {

// The bridge asks for the accessibility bus's address at start and turns on when it has it;
// at most two seconds are waited for it.
inline void AwaitAccessibility() {
    const auto t0 = std::chrono::steady_clock::now();
    while (!QAccessible::isActive() &&
           std::chrono::steady_clock::now() - t0 < std::chrono::seconds(2))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// A screen reader's part, on a connection of its own to the accessibility bus: it registers
// for the events a reader follows (the bridge sends them only while someone listens) and can
// ask for a grid's children as a reader walking the window does.
class Reader {
  public:
    Reader() {
        if (!QAccessible::isActive()) return;
        const QDBusMessage reply =
            QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
        bus_ = QDBusConnection::connectToBus(reply.arguments().at(0).toString(), "reader");
        if (!bus_.isConnected()) return;
        for (const char* event : {"object:", "window:", "focus:", "document:"}) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                "org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                "RegisterEvent");
            call << QString::fromLatin1(event);
            if (bus_.call(call).type() != QDBusMessage::ReplyMessage) return;
        }
        listening_ = true;
    }
    bool Listening() const { return listening_; }

    // The number of children the application reports for the widget; -1 when it gives none.
    int Children(QWidget* widget) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        const QString app = QDBusConnection(QStringLiteral("a11y")).baseService();
        if (!listening_ || !iface || app.isEmpty()) return -1;
        const QString path =
            QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(iface));
        QDBusPendingCall pending = bus_.asyncCall(
            QDBusMessage::createMethodCall(app, path, "org.a11y.atspi.Accessible", "GetChildren"),
            600000);
        // The application answers from its own event loop.
        while (!pending.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const QDBusMessage reply = pending.reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return -1;
        const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
        int n = 0;
        list.beginArray();
        while (!list.atEnd()) {
            QString service;
            QDBusObjectPath object;
            list.beginStructure();
            list >> service >> object;
            list.endStructure();
            ++n;
        }
        list.endArray();
        return n;
    }

  private:
    QDBusConnection bus_{QString()};
    bool listening_ = false;
};

} // namespace bench
