/*
 * Asks a program over D-Bus which row of a named list has the keyboard focus. The AccessibilityBus
 * constructor starts the launcher, asks for the accessibility bus's address and connects to it;
 * without that connection bus_ stays empty and focusedRow finds nothing. focusedRow picks the bus
 * names held by the given process id and lets a TreeReader walk each one's tree from the root
 * through blocking calls.
 */
#include "Uninstall/app/tests/SpokenTree.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace apptests {

namespace {

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString treeRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
// Of AT-SPI's states (AtspiStateType), those read here.
constexpr unsigned focusedState = 12;
constexpr unsigned showingState = 25;

// Reads the tree of one service over a borrowed connection, which must outlive the reader. Nothing
// is cached, so each answer is the tree's state at that moment.
class TreeReader {
public:
    TreeReader(QDBusConnection& bus, QString service) : bus_(bus), service_(std::move(service)) {}

    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service_, path, interface, method);
        message.setArguments(arguments);
        return bus_.call(message, QDBus::Block, 5000);
    }
    QString property(const QString& path, const QString& name)
    {
        // Get answers with a variant inside the message's own argument, hence the two unwrappings;
        // an error reply comes out as an empty string.
        const QDBusMessage answer = call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                         {accessibleInterface, name});
        return answer.arguments().value(0).value<QDBusVariant>().variant().toString();
    }
    QString role(const QString& path)
    {
        return call(path, accessibleInterface, QStringLiteral("GetRoleName")).arguments().value(0).toString();
    }
    std::uint64_t states(const QString& path)
    {
        const QDBusMessage answer = call(path, accessibleInterface, QStringLiteral("GetState"));
        std::uint64_t bits = 0;
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
            return bits;
        const QDBusArgument words = answer.arguments().front().value<QDBusArgument>();
        words.beginArray();
        // The states come as 32-bit words, low word first: state 25 is bit 25 of word 0, and state
        // 40 would be bit 8 of word 1. Widening before the shift keeps the second word from being
        // lost in a 32-bit value.
        for (int word = 0; !words.atEnd(); ++word) {
            uint value = 0;
            words >> value;
            bits |= std::uint64_t(value) << (32 * word);
        }
        words.endArray();
        return bits;
    }
    QStringList children(const QString& path)
    {
        QStringList paths;
        const QDBusMessage answer = call(path, accessibleInterface, QStringLiteral("GetChildren"));
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
            return paths;
        const QDBusArgument list = answer.arguments().front().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString owner;
            QDBusObjectPath child;
            // Each child is a pair of owner and path. The owner has to be read to reach the path
            // and is then dropped, as later calls go to service_.
            list.beginStructure();
            list >> owner >> child;
            list.endStructure();
            paths.push_back(child.path());
        }
        list.endArray();
        return paths;
    }

    /// The focused row of the first showing list of that name below `path`.
    std::optional<AccessibilityBus::Row> focusedRow(const QString& path, const QString& list, int depth)
    {
        const std::uint64_t bits = states(path);
        // The root, the application, tells no state of showing; below it what does not show is left out.
        if (depth > 1 && !((bits >> showingState) & 1))
            return std::nullopt;
        if (role(path) == QLatin1String("list") && property(path, QStringLiteral("Name")) == list) {
            // Only the list's direct children count as rows. Name and description cost a call
            // each, so they are asked of the focused row alone.
            for (const QString& row : children(path))
                if ((states(row) >> focusedState) & 1)
                    return AccessibilityBus::Row{.name = property(row, QStringLiteral("Name")),
                                                 .description = property(row, QStringLiteral("Description"))};
            return std::nullopt;
        }
        for (const QString& child : children(path))
            if (auto found = focusedRow(child, list, depth + 1))
                return found;
        return std::nullopt;
    }

private:
    QDBusConnection& bus_;
    QString service_;
};

} // namespace

AccessibilityBus::AccessibilityBus()
{
    const QByteArray session = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Each early return leaves bus_ empty, which is how started() tells that the setup did not
    // succeed.
    if (session.isEmpty())
        return;
    launcher_.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
    if (!launcher_.waitForStarted(10000))
        return;
    QDBusConnection sessionBus =
        QDBusConnection::connectToBus(QString::fromLocal8Bit(session), QStringLiteral("spoken"));
    const QDBusMessage ask =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    // The launcher takes its name on the session bus a moment after it starts.
    const QDeadlineTimer deadline(10000);
    QDBusMessage address;
    do {
        address = sessionBus.call(ask, QDBus::Block, 2000);
        if (address.type() == QDBusMessage::ReplyMessage && !address.arguments().isEmpty())
            break;
        // Serves as the pause between two asks, up to 100 ms, and ends sooner if the launcher
        // exits.
        launcher_.waitForFinished(100);
    } while (!deadline.hasExpired());
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty())
        return;
    QDBusConnection accessibility =
        QDBusConnection::connectToBus(address.arguments().front().toString(), QStringLiteral("spokenTree"));
    if (accessibility.isConnected())
        bus_ = accessibility;
}

AccessibilityBus::~AccessibilityBus()
{
    // The handle is dropped before its named connection is closed; closing a name that was never
    // opened does nothing.
    bus_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("spokenTree"));
    QDBusConnection::disconnectFromBus(QStringLiteral("spoken"));
    // The launcher is asked to end first and killed only after ten seconds; the last wait collects
    // the killed process before launcher_ is destroyed.
    if (launcher_.state() != QProcess::NotRunning) {
        launcher_.terminate();
        if (!launcher_.waitForFinished(10000))
            launcher_.kill();
        launcher_.waitForFinished(10000);
    }
}

std::optional<AccessibilityBus::Row> AccessibilityBus::focusedRow(qint64 program, const QString& list)
{
    if (!bus_)
        return std::nullopt;
    QDBusConnectionInterface* names = bus_->interface();
    // Unique names begin with a colon. Well-known names are skipped: they are aliases of a
    // connection that also has a unique name, so its tree would be walked twice.
    for (const QString& name : names->registeredServiceNames().value())
        if (name.startsWith(QLatin1Char(':')) && names->servicePid(name).value() == program)
            if (auto found = TreeReader(*bus_, name).focusedRow(treeRoot, list, 0))
                return found;
    return std::nullopt;
}

} // namespace apptests
