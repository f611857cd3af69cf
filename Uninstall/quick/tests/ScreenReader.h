#pragma once

// What a screen reader asks of a control, for the QML cases: the actions the control offers and a
// Press, through the accessibility interface that the desktop's bridge (AT-SPI's DoAction) calls.
// Imported in QML as `UninstallTests`, singleton `ScreenReader`.

#include <QObject>
#include <QQuickItem>
#include <QStringList>

namespace quicktests {

class ScreenReader : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// The names of the actions `item` offers a screen reader; empty for an item it cannot work.
    Q_INVOKABLE QStringList actions(QQuickItem* item) const;
    /// Asks `item` for its Press as a screen reader does; false when it offers none.
    Q_INVOKABLE bool press(QQuickItem* item) const;
};

} // namespace quicktests
