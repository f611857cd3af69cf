#pragma once

#include <QString>
#include <QtQml/qqml.h>

namespace uninstall::quick {

/// One line of the leftovers list, which the view builds as it scrolls into view: a note, the heading of
/// a section, the header of a group (one removed app's, or the installers'), or an item of an open group.
/// Groups and items stand on their section's card: `edge` tells the first line of a card ("top"), its
/// last ("bottom"), a card of one line ("both") or none. `key` names the line for as long as it stands.
struct LeftoverLineData {
    Q_GADGET
    QML_VALUE_TYPE(leftoverLine)
    Q_PROPERTY(QString key MEMBER key)
    /// "note", "heading", "group" or "item".
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString edge MEMBER edge)
    /// A note's symbol.
    Q_PROPERTY(QString symbol MEMBER symbol)
    /// A note's text, a heading's title, a group's name or an item's file name.
    Q_PROPERTY(QString text MEMBER text)
    /// A heading's note.
    Q_PROPERTY(QString note MEMBER note)
    /// The group of a group's header or an item.
    Q_PROPERTY(QString group MEMBER group)
    /// A group's "3 files".
    Q_PROPERTY(QString count MEMBER count)
    Q_PROPERTY(QString size MEMBER size)
    /// "on", "off" or "mixed".
    Q_PROPERTY(QString tick MEMBER tick)
    /// A group's disclosure's spoken label.
    Q_PROPERTY(QString label MEMBER label)
    /// Whether a group is open.
    Q_PROPERTY(bool open MEMBER open)
    /// An item's path.
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(bool needsRoot MEMBER needsRoot)
    /// An item's folder and why it was found.
    Q_PROPERTY(QString help MEMBER help)

public:
    QString key;
    QString kind;
    QString edge;
    QString symbol;
    QString text;
    QString note;
    QString group;
    QString count;
    QString size;
    QString tick;
    QString label;
    bool open = false;
    QString path;
    bool needsRoot = false;
    QString help;

    bool operator==(const LeftoverLineData&) const = default;
};

} // namespace uninstall::quick
