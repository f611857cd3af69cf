#pragma once

// What a screen reader reads of the keyboard's focus in a window, for the QML cases that walk a window
// with Tab: the accessible name, role and state of the item that has the focus, and the controls that
// act which the window shows, in the order Tab should reach them. Imported in QML as `UninstallTests`,
// singleton `FocusWalk`.

#include <QObject>
#include <QQuickItem>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace quicktests {

class FocusWalk : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// The item of `view`'s window that has the keyboard's focus, or none.
    Q_INVOKABLE QQuickItem* focused(QQuickItem* view) const;
    /// What a screen reader reads of `item`: `name`, `role` (the accessible role's name, "none" for an item
    /// with none), `stop` and `stopObjectName` (the stop of the Tab order it lies in), `shown` (drawn and
    /// not clipped away, not hidden by an ancestor or wholly transparent)
    /// and `objectName`.
    Q_INVOKABLE QVariantMap read(QQuickItem* item) const;
    /// The stop of the Tab order that `item` lies in: itself, or the list whose row has the keyboard.
    Q_INVOKABLE QQuickItem* stopOf(QQuickItem* item) const;
    /// The controls that act which `root` shows and which are enabled, `{ name, objectName }`, in the
    /// order of the item tree, which is the order Tab follows. The items named in `arrowed` are stops of
    /// their own whose insides the arrow keys reach: they count, their insides do not. A control that
    /// holds a stop of its own (a row and its tick box) is reached through that stop.
    Q_INVOKABLE QVariantList controls(QQuickItem* root, const QStringList& arrowed) const;
    /// Turns the accessibility interfaces on, as a screen reader does, so that controls take their roles.
    Q_INVOKABLE void listen() const;
    Q_INVOKABLE void stopListening() const;
};

} // namespace quicktests
