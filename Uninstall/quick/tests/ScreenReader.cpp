/*
 * Reaches a control's accessibility actions on behalf of QML cases. The type is registered as a
 * QML singleton when the application starts; each call then turns accessibility on through a
 * Listening, looks up the item's action interface, and puts the earlier setting back on return.
 */
#include "Uninstall/quick/tests/ScreenReader.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQmlEngine>

namespace quicktests {

namespace {

void registerScreenReader()
{
    // Each QML engine makes its own instance through this callback and owns it, so nothing here
    // deletes it.
    qmlRegisterSingletonType<ScreenReader>("UninstallTests", 1, 0, "ScreenReader",
                                           [](QQmlEngine*, QJSEngine*) -> QObject* { return new ScreenReader; });
}

Q_COREAPP_STARTUP_FUNCTION(registerScreenReader)

/// Listens as a screen reader does while it lives, so that the controls take their roles and actions.
class Listening {
public:
    Listening() : was_(QAccessible::isActive()) { QAccessible::setActive(true); }
    ~Listening() { QAccessible::setActive(was_); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

private:
    bool was_;
};

QAccessibleActionInterface* actionsOf(QQuickItem* item)
{
    // A null item is never queried; it gives null, which both callers take as no actions offered.
    QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->actionInterface() : nullptr;
}

} // namespace

QStringList ScreenReader::actions(QQuickItem* item) const
{
    const Listening listening;
    QAccessibleActionInterface* actions = actionsOf(item);
    return actions ? actions->actionNames() : QStringList();
}

bool ScreenReader::press(QQuickItem* item) const
{
    const Listening listening;
    QAccessibleActionInterface* actions = actionsOf(item);
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

} // namespace quicktests
