#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessary::ui::quick {

/// What Escape and Down Arrow do in a find field, for its QML file.
class FindFieldKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FindFieldKeys(QObject* parent = nullptr) : QObject(parent) {}

    /// `{ handled, clearText, handOff }` for a key of Qt's; every other key is not handled.
    Q_INVOKABLE QVariantMap press(int key, bool textEmpty, bool hasList) const;
};

/// The texts of a search that leaves no row: `title`, `line` and `clear`, in the user's language.
class NothingMatchesTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString line READ line CONSTANT)
    Q_PROPERTY(QString clear READ clear CONSTANT)

public:
    explicit NothingMatchesTexts(QObject* parent = nullptr) : QObject(parent) {}

    QString title() const;
    QString line() const;
    QString clear() const;
};

} // namespace tessary::ui::quick
