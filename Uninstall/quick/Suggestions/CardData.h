/*
 * Carries the suggestion cards to QML as plain values of texts and a flag, with their list
 * registered as a sequence type.
 */
#pragma once

#include <QList>
#include <QString>
#include <QtQml/qqml.h>

namespace uninstall::quick {

/// A card shown while no app is chosen.
struct CardData {
    Q_GADGET
    QML_VALUE_TYPE(suggestionCard)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString size MEMBER size)
    Q_PROPERTY(bool removable MEMBER removable)
    Q_PROPERTY(QString openName MEMBER openName)

public:
    // The kind's raw value, which `openCard` turns back into a kind.
    QString kind;
    QString symbol;
    QString title;
    QString detail;
    QString size;
    bool removable = false;
    QString openName;

    bool operator==(const CardData&) const = default;
};

// `QList` cannot hold the registration macros itself, so this struct holds them for it.
struct CardDataList {
    Q_GADGET
    QML_FOREIGN(QList<uninstall::quick::CardData>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(uninstall::quick::CardData)
};

} // namespace uninstall::quick
