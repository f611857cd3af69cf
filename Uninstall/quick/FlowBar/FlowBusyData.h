#pragma once

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace uninstall::quick {

/// The busy line of the flow bar.
struct FlowBusyData {
    Q_GADGET
    QML_VALUE_TYPE(flowBusy)
    /// Work runs in the area: the busy line stands for the bar.
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(QString sentence MEMBER sentence)
    /// The share done is known.
    Q_PROPERTY(bool known MEMBER known)
    /// The share done, when known.
    Q_PROPERTY(double value MEMBER value)
    /// The line offers Stop.
    Q_PROPERTY(bool stops MEMBER stops)

public:
    bool shown = false;
    QString sentence;
    bool known = false;
    double value = 0;
    bool stops = false;

    bool operator==(const FlowBusyData&) const = default;
};

} // namespace uninstall::quick
