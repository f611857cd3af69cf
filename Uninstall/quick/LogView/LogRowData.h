#pragma once

#include <QList>
#include <QString>
#include <QtQml/qqml.h>

namespace uninstall::quick {

/// A line of an open run of the log: what went, or what stayed and why.
struct LogDetailData {
    Q_GADGET
    QML_VALUE_TYPE(logDetail)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool skip MEMBER skip)

public:
    QString text;
    bool skip = false;

    bool operator==(const LogDetailData&) const = default;
};

struct LogDetailDataList {
    Q_GADGET
    QML_FOREIGN(QList<uninstall::quick::LogDetailData>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(uninstall::quick::LogDetailData)
};

/// A run of the log, keyed by its id.
struct LogRowData {
    Q_GADGET
    QML_VALUE_TYPE(logRow)
    Q_PROPERTY(QString runId MEMBER runId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString line MEMBER line)
    /// "nothing", "alreadyPutBack" or "putBack".
    Q_PROPERTY(QString trailing MEMBER trailing)
    Q_PROPERTY(bool canPutBack MEMBER canPutBack)
    Q_PROPERTY(bool open MEMBER open)
    /// Only while the row is open.
    Q_PROPERTY(QList<uninstall::quick::LogDetailData> details MEMBER details)

public:
    QString runId;
    QString title;
    QString line;
    QString trailing;
    bool canPutBack = false;
    bool open = false;
    QList<LogDetailData> details;

    bool operator==(const LogRowData&) const = default;
};

} // namespace uninstall::quick
