/*
 * Carries a name and a reason to QML as one value, singly or in a list.
 */
#pragma once

#include <QList>
#include <QString>
#include <QtQml/qqml.h>

namespace uninstall::quick {

/// An item named with the reason it was left.
struct NamedReasonData {
    Q_GADGET
    QML_VALUE_TYPE(namedReason)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString reason MEMBER reason)

public:
    QString name;
    QString reason;

    bool operator==(const NamedReasonData&) const = default;
};

// Holds nothing itself: it registers the `QList`, so that QML can index and walk it as a sequence.
struct NamedReasonDataList {
    Q_GADGET
    QML_FOREIGN(QList<uninstall::quick::NamedReasonData>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(uninstall::quick::NamedReasonData)
};

} // namespace uninstall::quick
