#pragma once

#include <QList>
#include <QString>
#include <QtQml/qqml.h>

namespace uninstall::quick {

/// A hidden app, by the identifier that shows it again.
struct HiddenRowData {
    Q_GADGET
    QML_VALUE_TYPE(hiddenRow)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)

public:
    QString id;
    QString title;

    bool operator==(const HiddenRowData&) const = default;
};

struct HiddenRowDataList {
    Q_GADGET
    QML_FOREIGN(QList<uninstall::quick::HiddenRowData>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(uninstall::quick::HiddenRowData)
};

} // namespace uninstall::quick
