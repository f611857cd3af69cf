/*
 * A plain value that takes one extension's texts, tick and icon from
 * `ExtensionsViewModel::refresh` to QML.
 */
#pragma once

#include <QString>
#include <QtQml/qqml.h>

namespace uninstall::quick {

/// A browser extension of the list, keyed by its folder's path.
struct ExtensionRowData {
    Q_GADGET
    QML_VALUE_TYPE(extensionRow)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString browser MEMBER browser)
    Q_PROPERTY(QString profiles MEMBER profiles)
    Q_PROPERTY(QString size MEMBER size)
    Q_PROPERTY(bool ticked MEMBER ticked)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString icon MEMBER icon)

public:
    QString path;
    QString name;
    QString browser;
    QString profiles;
    QString size;
    bool ticked = false;
    QString label;
    QString icon;

    // Compares member by member, so a new size or icon alone makes two rows with the same path
    // unequal.
    bool operator==(const ExtensionRowData&) const = default;
};

} // namespace uninstall::quick
