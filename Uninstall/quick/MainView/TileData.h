#pragma once

#include <QList>
#include <QString>
#include <QtQml/qqml.h>

namespace uninstall::quick {

/// A tile of the area switcher.
struct TileData {
    Q_GADGET
    QML_VALUE_TYPE(areaTile)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString symbol MEMBER symbol)
    /// Its work runs with no known end.
    Q_PROPERTY(bool busy MEMBER busy)

public:
    QString id;
    QString title;
    QString symbol;
    bool busy = false;

    bool operator==(const TileData&) const = default;
};

struct TileDataList {
    Q_GADGET
    QML_FOREIGN(QList<uninstall::quick::TileData>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(uninstall::quick::TileData)
};

} // namespace uninstall::quick
