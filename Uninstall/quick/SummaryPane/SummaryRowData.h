/*
 * Defines the value types that carry ready-made texts, numbers and flags from `SummaryPaneModel`
 * to QML. Each row type is paired with an empty struct that registers its `QList`, so QML can walk
 * the list and read its elements. The rows are copies: the pane model builds whole lists of them
 * in `refresh()`, and QML acts by handing an item's number or a path back to that model.
 */
#pragma once

#include <QList>
#include <QString>
#include <QtQml/qqml.h>

namespace uninstall::quick {

/// An item of the one app's More menu.
struct MoreItemData {
    // Q_GADGET leaves the access at private, so the `public:` before the fields is needed for the
    // pane model to fill them.
    Q_GADGET
    QML_VALUE_TYPE(moreItem)
    /// Its number, as `runMore` takes it.
    Q_PROPERTY(int item MEMBER item)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool dividerBefore MEMBER dividerBefore)

public:
    // The pane model fills these structs with designated initializers, so they must stay
    // aggregates without constructors, and the fields must keep the order in which it names them.
    int item = 0;
    QString title;
    bool dividerBefore = false;

    // Compares field by field, so a field added later is counted without a change here.
    bool operator==(const MoreItemData&) const = default;
};

// Never filled itself: it only carries the registration of the foreign list type, anonymous
// because QML does not need to name it.
struct MoreItemDataList {
    Q_GADGET
    QML_FOREIGN(QList<uninstall::quick::MoreItemData>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(uninstall::quick::MoreItemData)
};

/// An app of the batch.
struct BatchRowData {
    Q_GADGET
    QML_VALUE_TYPE(batchRow)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString size MEMBER size)
    Q_PROPERTY(QString untickLabel MEMBER untickLabel)

public:
    // Names the app when `untickApp` is called.
    QString path;
    QString name;
    QString title;
    QString icon;
    QString size;
    QString untickLabel;

    bool operator==(const BatchRowData&) const = default;
};

struct BatchRowDataList {
    Q_GADGET
    QML_FOREIGN(QList<uninstall::quick::BatchRowData>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(uninstall::quick::BatchRowData)
};

/// A note of the summary, with the buttons it offers.
struct SummaryNoteData {
    Q_GADGET
    QML_VALUE_TYPE(summaryNote)
    Q_PROPERTY(int kind MEMBER kind)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool skipOpen MEMBER skipOpen)
    Q_PROPERTY(bool cancel MEMBER cancel)
    Q_PROPERTY(bool allow MEMBER allow)

public:
    int kind = 0;
    QString symbol;
    QString text;
    // The three flags are copied from the note one by one, so none rules out another. The button
    // texts are fixed properties of the pane model, not part of the note.
    bool skipOpen = false;
    bool cancel = false;
    bool allow = false;

    bool operator==(const SummaryNoteData&) const = default;
};

struct SummaryNoteDataList {
    Q_GADGET
    QML_FOREIGN(QList<uninstall::quick::SummaryNoteData>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(uninstall::quick::SummaryNoteData)
};

/// A file that may also go.
struct FileRowData {
    Q_GADGET
    QML_VALUE_TYPE(fileRow)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString folder MEMBER folder)
    Q_PROPERTY(QString size MEMBER size)
    Q_PROPERTY(bool ticked MEMBER ticked)
    Q_PROPERTY(bool tickable MEMBER tickable)
    Q_PROPERTY(bool needsRoot MEMBER needsRoot)
    Q_PROPERTY(QString tip MEMBER tip)
    Q_PROPERTY(QString spokenName MEMBER spokenName)
    Q_PROPERTY(QString spokenValue MEMBER spokenValue)

public:
    // The key by which `tickFile` finds the file in the plan again, so it must be the full path
    // and not the shown title.
    QString path;
    QString title;
    QString folder;
    QString size;
    bool ticked = false;
    bool tickable = false;
    bool needsRoot = false;
    QString tip;
    QString spokenName;
    QString spokenValue;

    bool operator==(const FileRowData&) const = default;
};

struct FileRowDataList {
    Q_GADGET
    QML_FOREIGN(QList<uninstall::quick::FileRowData>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(uninstall::quick::FileRowData)
};

/// An item that stays, and why.
struct StaysRowData {
    Q_GADGET
    QML_VALUE_TYPE(staysRow)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString reason MEMBER reason)
    Q_PROPERTY(QString folder MEMBER folder)
    Q_PROPERTY(bool removeToo MEMBER removeToo)

public:
    // The path that `SummaryPaneModel::removeToo` takes to tick this item.
    QString path;
    QString title;
    QString reason;
    QString folder;
    bool removeToo = false;

    bool operator==(const StaysRowData&) const = default;
};

struct StaysRowDataList {
    Q_GADGET
    QML_FOREIGN(QList<uninstall::quick::StaysRowData>)
    QML_ANONYMOUS
    QML_SEQUENTIAL_CONTAINER(uninstall::quick::StaysRowData)
};

} // namespace uninstall::quick
