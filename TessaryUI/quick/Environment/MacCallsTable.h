#pragma once

#include "TessaryUI/MacCalls/MacCalls.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// A table of system calls as views hold it (`Environment.macCalls`): the process's live table, one a
/// program builds, or, made in QML, a table that reaches nothing and keeps each call it gets in
/// `calls` ("open <url>", "reveal <url> <url>", "quit", "copy <text>"...), for tests. Main thread only.
class MacCallsTable : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLive READ isLive CONSTANT)
    Q_PROPERTY(QStringList calls READ calls NOTIFY called)

public:
    /// A table that keeps its calls.
    explicit MacCallsTable(QObject* parent = nullptr);
    MacCallsTable(MacCalls calls, QObject* parent);

    /// The live table of the process, made on first use.
    static MacCallsTable* live();

    const MacCalls& table() const { return calls_; }
    bool isLive() const { return calls_.isLive; }
    QStringList calls() const { return kept_; }

    Q_INVOKABLE void open(const QUrl& url) const;
    Q_INVOKABLE void reveal(const QList<QUrl>& items) const;
    Q_INVOKABLE void quit() const;
    /// Puts the text on the table's pasteboard, in place of what was there.
    Q_INVOKABLE void copy(const QString& text) const;

signals:
    void called(const QString& call);

private:
    void keep(const QString& call);

    MacCalls calls_;
    QStringList kept_;
};

} // namespace tessary::ui::quick
