#pragma once

#include <QList>
#include <QString>
#include <QtQml/qqml.h>

namespace uninstall::quick {

/// An item of an open group of leftovers.
struct LeftoverItemData {
    Q_GADGET
    QML_VALUE_TYPE(leftoverItem)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString size MEMBER size)
    Q_PROPERTY(bool ticked MEMBER ticked)
    Q_PROPERTY(bool needsRoot MEMBER needsRoot)
    Q_PROPERTY(QString help MEMBER help)

public:
    QString path;
    QString name;
    QString size;
    bool ticked = false;
    bool needsRoot = false;
    QString help;

    bool operator==(const LeftoverItemData&) const = default;
};

struct LeftoverItemDataList {
    Q_GADGET
    QML_FOREIGN(QList<uninstall::quick::LeftoverItemData>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(uninstall::quick::LeftoverItemData)
};

/// A group of leftovers, one removed app's or the installers', keyed by its name.
struct LeftoverGroupData {
    Q_GADGET
    QML_VALUE_TYPE(leftoverGroup)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString count MEMBER count)
    Q_PROPERTY(QString size MEMBER size)
    /// "on", "off" or "mixed".
    Q_PROPERTY(QString tick MEMBER tick)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool open MEMBER open)
    /// Only while the group is open.
    Q_PROPERTY(QList<uninstall::quick::LeftoverItemData> items MEMBER items)

public:
    QString name;
    QString count;
    QString size;
    QString tick;
    QString label;
    bool open = false;
    QList<LeftoverItemData> items;

    bool operator==(const LeftoverGroupData&) const = default;
};

} // namespace uninstall::quick
