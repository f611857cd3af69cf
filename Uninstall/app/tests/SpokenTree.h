#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

#include <optional>

namespace apptests {

/// The desktop's accessibility bus (AT-SPI), started on the tests' own session bus: a program started on
/// that session bus with QT_LINUX_ACCESSIBILITY_ALWAYS_ON set tells its tree there, as to a screen reader.
class AccessibilityBus {
public:
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    /// Whether the bus is there: a session bus to start it on, and its launcher (at-spi2-core).
    bool started() const { return bus_.has_value(); }
    /// A row of the list named `list` of the program `program`, as the tree tells it.
    struct Row {
        QString name;
        /// What the row says beside its name ("Ticked").
        QString description;
    };
    /// The row of that list that the tree says has the keyboard's focus; none while none has.
    std::optional<Row> focusedRow(qint64 program, const QString& list);

private:
    QProcess launcher_;
    std::optional<QDBusConnection> bus_;
};

} // namespace apptests
