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

} // namespace tessary::ui::quick
