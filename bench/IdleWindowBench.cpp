// The program at rest: how much of a core the real program takes while its window shows an area and
// nothing changes.
//
// idle/<appearance>/<area>: the program on the demo Mac, on a virtual X display of its own, shows the
// area (a click on the sidebar's tile of that name, found where the window says it lies), waits until
// what the area starts has ended, then its CPU time is read from /proc over 20 seconds. "cpuPercent" is
// the share of one core it took then, the figure to quote, beside "load", the machine's load average over
// the last minute when the round ended: a window at rest draws no frame and should take next to nothing
// (the goal: at most 2 % of a core). "showCpuSeconds" is the CPU time the program took to show the area
// and settle, which says that it did.
//
// What the window shows is read as a screen reader reads it: the program runs on a session bus of the
// benchmark's own with the desktop's accessibility bus (AT-SPI), which tells its tiles, their names,
// places and which is selected. A tile that is missing, or that is not selected after its click, ends the run: a figure
// is never reported for an area that did not show.

#include "bench/DemoProgram.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int measuredSeconds = 20;

struct AreaVisit {
    const char* name;
    /// The name of the area's tile in the sidebar.
    const char* tile;
};

constexpr std::array<AreaVisit, 5> areas = {{
    {.name = "apps", .tile = "Apps"},
    {.name = "leftovers", .tile = "Leftovers"},
    {.name = "extensions", .tile = "Extensions"},
    {.name = "updates", .tile = "Updates"},
    {.name = "log", .tile = "Log"},
}};

/// A session bus of the benchmark's own, with the desktop's accessibility bus launcher on it (AT-SPI):
/// a program started on that bus with accessibility switched on tells its tree on the accessibility bus.
class AccessibilityBus {
public:
    AccessibilityBus()
    {
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=" UNINSTALL_TEST_BUS_CONFIG),
                                                      QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted() || !daemon_.waitForReadyRead(10000) || !daemon_.canReadLine())
            demoprogram::fail("the session bus did not start");
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        launcher_.setProcessEnvironment(environment);
        launcher_.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
        if (!launcher_.waitForStarted())
            demoprogram::fail("at-spi-bus-launcher did not start (Debian package at-spi2-core)");
    }
    ~AccessibilityBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("accessibility"));
        QDBusConnection::disconnectFromBus(QStringLiteral("session"));
        launcher_.terminate();
        launcher_.waitForFinished();
        daemon_.kill();
        daemon_.waitForFinished();
    }
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    /// What the program is started with to speak on this bus.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        return environment;
    }
    /// The accessibility bus, as the launcher names it.
    QDBusConnection connection() const
    {
        QDBusConnection session = QDBusConnection::connectToBus(address_, QStringLiteral("session"));
        QDBusMessage ask =
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        const QDBusMessage address = session.call(ask, QDBus::Block, 10000);
        if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty())
            demoprogram::fail("the accessibility bus has no address");
        return QDBusConnection::connectToBus(address.arguments().front().toString(), QStringLiteral("accessibility"));
    }

private:
    QProcess daemon_;
    QProcess launcher_;
    QString address_;
};

/// A tile of the window's sidebar as the window tells it: its name, whether it is the one selected, and
/// its centre on the screen.
struct SpokenTile {
    QString name;
    bool selected = false;
    int x = 0;
    int y = 0;
};

/// Reads the sidebar's tiles from the program's accessibility tree: the buttons that can be selected,
/// in the tree's order.
class SpokenWindow {
public:
    SpokenWindow(const AccessibilityBus& bus, qint64 program) : bus_(bus.connection()), program_(program) {}

    /// The tiles; empty while the program has not spoken on the bus yet.
    std::vector<SpokenTile> tiles()
    {
        std::vector<SpokenTile> found;
        QDBusConnectionInterface* names = bus_.interface();
        for (const QString& name : names->registeredServiceNames().value())
            if (name.startsWith(QLatin1Char(':')) && names->servicePid(name).value() == program_)
                walk(name, QStringLiteral("/org/a11y/atspi/accessible/root"), found, 0);
        return found;
    }

private:
    // The states of AT-SPI's list (AtspiStateType) read here.
    static constexpr unsigned selectable = 22;
    static constexpr unsigned selected = 23;
    static constexpr unsigned showing = 25;

    QDBusMessage call(const QString& service, const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return bus_.call(message, QDBus::Block, 5000);
    }

    void walk(const QString& service, const QString& path, std::vector<SpokenTile>& found, int depth)
    {
        const QString accessible = QStringLiteral("org.a11y.atspi.Accessible");
        const QDBusMessage state = call(service, path, accessible, QStringLiteral("GetState"));
        if (state.type() != QDBusMessage::ReplyMessage || state.arguments().isEmpty())
            return;
        std::uint64_t bits = 0;
        const QDBusArgument words = state.arguments().front().value<QDBusArgument>();
        words.beginArray();
        for (int word = 0; !words.atEnd(); ++word) {
            uint value = 0;
            words >> value;
            bits |= std::uint64_t(value) << (32 * word);
        }
        words.endArray();
        const auto has = [bits](unsigned bit) { return (bits >> bit) & 1; };
        // The root, the application, tells no state of showing; below it what does not show is left out.
        if (depth > 1 && !has(showing))
            return;
        const QDBusMessage role = call(service, path, accessible, QStringLiteral("GetRoleName"));
        if (has(selectable) && role.arguments().value(0).toString() == QLatin1String("push button")) {
            const QDBusMessage name = call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                           QStringLiteral("Get"), {accessible, QStringLiteral("Name")});
            const QDBusMessage extents = call(service, path, QStringLiteral("org.a11y.atspi.Component"),
                                              QStringLiteral("GetExtents"), {QVariant::fromValue(uint(0))});
            int x = 0, y = 0, width = 0, height = 0;
            if (extents.type() == QDBusMessage::ReplyMessage && !extents.arguments().isEmpty()) {
                const QDBusArgument box = extents.arguments().front().value<QDBusArgument>();
                box.beginStructure();
                box >> x >> y >> width >> height;
                box.endStructure();
            }
            found.push_back({.name = name.arguments().value(0).value<QDBusVariant>().variant().toString(),
                             .selected = bool(has(selected)),
                             .x = x + width / 2,
                             .y = y + height / 2});
            return;
        }
        const QDBusMessage children = call(service, path, accessible, QStringLiteral("GetChildren"));
        if (children.type() != QDBusMessage::ReplyMessage || children.arguments().isEmpty())
            return;
        std::vector<QString> paths;
        const QDBusArgument list = children.arguments().front().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString owner;
            QDBusObjectPath child;
            list.beginStructure();
            list >> owner >> child;
            list.endStructure();
            paths.push_back(child.path());
        }
        list.endArray();
        for (const QString& child : paths)
            walk(service, child, found, depth + 1);
    }

    QDBusConnection bus_;
    qint64 program_;
};

/// The program on the demo Mac in one appearance, kept for every area measured in that appearance.
class IdleProgram : public demoprogram::DemoProgram {
public:
    IdleProgram(const std::string& appearance, const AccessibilityBus& bus)
        : DemoProgram(appearance, bus.environment()), window_(bus, processId())
    {
    }

    void show(const AreaVisit& area)
    {
        const QString name = QString::fromLatin1(area.tile);
        std::vector<SpokenTile> tiles;
        const QDeadlineTimer spoken(30000);
        while ((tiles = window_.tiles()).empty() && !spoken.hasExpired())
            QThread::msleep(200);
        const auto tile =
            std::find_if(tiles.begin(), tiles.end(), [&](const SpokenTile& one) { return one.name == name; });
        if (tile == tiles.end()) {
            QStringList shown;
            for (const SpokenTile& one : tiles)
                shown << one.name;
            failHere("the window shows no tile " + name.toStdString() + ", only: " + shown.join(", ").toStdString());
        }
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window()});
        xdotool({QStringLiteral("mousemove"), QString::number(tile->x), QString::number(tile->y),
                 QStringLiteral("click"), QStringLiteral("1")});
        // The view changed when the window says that tile is the one selected.
        const QDeadlineTimer changed(10000);
        while (!selected(name) && !changed.hasExpired())
            QThread::msleep(100);
        if (!selected(name))
            failHere("the window did not change to " + name.toStdString());
        // A search or a check the area starts, and the motion that shows it, end well within this.
        QThread::sleep(6);
        // The pointer away from every control, so that no hover is left lit.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("1270"), QStringLiteral("890")});
        QThread::sleep(1);
    }

private:
    bool selected(const QString& name)
    {
        for (const SpokenTile& tile : window_.tiles())
            if (tile.name == name)
                return tile.selected;
        return false;
    }

    SpokenWindow window_;
};

IdleProgram& programIn(const std::string& appearance)
{
    // One program at a time: the one of the other appearance goes before the next starts.
    static std::unique_ptr<IdleProgram> program;
    static std::string shown;
    if (!program || shown != appearance) {
        static AccessibilityBus bus;
        program.reset();
        program = std::make_unique<IdleProgram>(appearance, bus);
        shown = appearance;
    }
    return *program;
}

void BM_idle(benchmark::State& state, const std::string& appearance, const AreaVisit& area)
{
    IdleProgram& program = programIn(appearance);
    const long beforeShown = program.ticks();
    program.show(area);
    const long shown = program.ticks();
    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    double share = 0;
    for (auto _ : state) {
        const long before = program.ticks();
        QThread::sleep(measuredSeconds);
        const long after = program.ticks();
        if (!program.running())
            program.failHere("the program ended while it was measured");
        share = static_cast<double>(after - before) / ticksPerSecond / measuredSeconds;
        state.SetIterationTime(measuredSeconds);
    }
    state.counters["cpuPercent"] = share * 100;
    // The time the area took to come up: none would mean it never changed.
    state.counters["showCpuSeconds"] = static_cast<double>(shown - beforeShown) / ticksPerSecond;
    state.counters["load"] = machineload::loadAverage();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    for (const char* appearance : {"light", "dark"})
        for (const AreaVisit& area : areas)
            benchmark::RegisterBenchmark(
                ("idle/" + std::string(appearance) + "/" + area.name).c_str(),
                [appearance, &area](benchmark::State& state) { BM_idle(state, appearance, area); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
