#include "Uninstall/quick/tests/FocusWalk.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QMetaEnum>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRectF>

#include <algorithm>

namespace quicktests {

namespace {

void registerFocusWalk()
{
    qmlRegisterSingletonType<FocusWalk>("UninstallTests", 1, 0, "FocusWalk",
                                        [](QQmlEngine*, QJSEngine*) -> QObject* { return new FocusWalk; });
}

Q_COREAPP_STARTUP_FUNCTION(registerFocusWalk)

// The roles of what a user acts on: pressed, ticked, chosen, typed into, or a list stepped through.
bool actsOnKeys(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
        return true;
    default:
        return false;
    }
}

QAccessibleInterface* accessibleOf(QQuickItem* item)
{
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

// The name a screen reader reads. A button of Qt's templates names itself by its text only once a screen
// reader has turned accessibility on, which no platform does offscreen: its text stands in then.
QString nameOf(QQuickItem* item, QAccessibleInterface* face)
{
    QString name = face ? face->text(QAccessible::Name) : QString();
    if (name.isEmpty() && item && item->inherits("QQuickAbstractButton"))
        name = item->property("text").toString();
    return name;
}

// Drawn: visible with its ancestors, not wholly transparent, and inside every ancestor that clips and
// inside its window.
bool drawnNow(QQuickItem* item)
{
    if (!item || !item->isVisible() || !item->window() || item->width() <= 0 || item->height() <= 0)
        return false;
    QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->opacity() <= 0)
            return false;
        if (at != item && at->clip())
            area &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
    }
    const QQuickWindow* window = item->window();
    area &= QRectF(0, 0, window->width(), window->height());
    return area.width() > 0 && area.height() > 0;
}

// Whether a screen reader meets the item at all: one its QML marks ignored is no child of its parent.
bool exposed(QAccessibleInterface* face)
{
    QAccessibleInterface* parent = face->parent();
    return !parent || parent->indexOfChild(face) >= 0;
}

// Whether a stop of the Tab order lies inside `item`: a row that acts as its tick box does is reached
// through the box.
bool holdsStop(QQuickItem* item)
{
    for (QQuickItem* child : item->childItems()) {
        if (child->isVisible() && ((child->activeFocusOnTab() && child->isEnabled()) || holdsStop(child)))
            return true;
    }
    return false;
}

void collectActing(QQuickItem* item, const QStringList& arrowed, QVariantList& controls)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    const bool stop = arrowed.contains(item->objectName());
    QAccessibleInterface* face = accessibleOf(item);
    // A stop of the Tab order counts whatever its role, so that one with nothing to read shows.
    const bool actsHere =
        item->activeFocusOnTab() || (face && actsOnKeys(face->role()) && exposed(face) && (stop || !holdsStop(item)));
    if (stop || (actsHere && item->isEnabled() && drawnNow(item)))
        controls << QVariantMap{{QStringLiteral("name"), face ? nameOf(item, face) : item->objectName()},
                                {QStringLiteral("objectName"), item->objectName()}};
    if (stop)
        return;
    for (QQuickItem* child : item->childItems())
        collectActing(child, arrowed, controls);
}

} // namespace

QQuickItem* FocusWalk::focused(QQuickItem* view) const
{
    return view && view->window() ? view->window()->activeFocusItem() : nullptr;
}

QVariantMap FocusWalk::read(QQuickItem* item) const
{
    QAccessibleInterface* face = accessibleOf(item);
    const char* role = face ? QMetaEnum::fromType<QAccessible::Role>().valueToKey(face->role()) : nullptr;
    return {
        {QStringLiteral("name"), nameOf(item, face)},
        {QStringLiteral("stop"), nameOf(stopOf(item), accessibleOf(stopOf(item)))},
        {QStringLiteral("stopObjectName"), stopOf(item) ? stopOf(item)->objectName() : QString()},
        {QStringLiteral("role"), role ? QString::fromLatin1(role) : QStringLiteral("none")},
        {QStringLiteral("shown"), drawnNow(item)},
        {QStringLiteral("objectName"), item ? item->objectName() : QString()},
    };
}

QQuickItem* FocusWalk::stopOf(QQuickItem* item) const
{
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->activeFocusOnTab())
            return at;
    }
    return item;
}

QVariantList FocusWalk::controls(QQuickItem* root, const QStringList& arrowed) const
{
    QVariantList controls;
    if (root)
        collectActing(root, arrowed, controls);
    return controls;
}

void FocusWalk::listen() const { QAccessible::setActive(true); }

void FocusWalk::stopListening() const { QAccessible::setActive(false); }

} // namespace quicktests
