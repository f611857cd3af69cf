/*
 * Keeps a tree of environments, each attached to a QML item or window, through which values such
 * as appearance and accent flow downwards. Most values are a pair: the value in force and an `own`
 * mark telling that it was set here. A setter marks and applies, a reset unmarks and applies the
 * inherited value, and applying stores, signals and passes on to the children without an own
 * value. The tree follows the items: `findParent` looks up the nearest environment above, and runs
 * again when an item in between moves. An environment without a parent falls back on the system
 * settings or on defaults.
 */
#include "TessaryUI/quick/Environment/Environment.h"

#include "TessaryUI/Tokens/Appearance.h"
#include "TessaryUI/quick/Environment/SystemSettings.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace tessary::ui::quick {

namespace {

/// Every living environment by the object it is attached to. The QML engine keeps its own table but
/// fills it only after an environment is made, too late for the search done while making it.
QHash<const QObject*, Environment*>& registry()
{
    static QHash<const QObject*, Environment*> environments;
    return environments;
}

/// The item above `item` whose values it takes: its parent item, except for the item of a popup (a
/// menu, a dialog), which lies in the window's overlay yet belongs to the item the popup was given as
/// its parent, and draws in that item's appearance.
QQuickItem* logicalParent(const QQuickItem* item)
{
    // The test goes by class name, as this Qt class is not public. The popup item's QObject parent
    // is the popup, and the popup's `parent` property is the item it was given to. Without such an
    // owner the ordinary parent item is used.
    if (item->inherits("QQuickPopupItem") && item->parent())
        if (auto* owner = item->parent()->property("parent").value<QQuickItem*>())
            return owner;
    return item->parentItem();
}

} // namespace

Environment::Environment(QObject* attachee) : QObject(attachee), attachee_(attachee)
{
    // Registered before anything is searched, because the environments found by `adopt` below look
    // for this one in the table.
    registry().insert(attachee, this);
    SystemSettings& system = SystemSettings::shared();
    // Starting values are stored directly, without signals; `findParent` at the end replaces them
    // with the inherited ones where there is a parent.
    appearance_.value = system.appearance();
    reduceMotion_ = system.reduceMotion();
    reduceTransparency_ = system.reduceTransparency();
    connect(&system, &SystemSettings::changed, this, &Environment::systemChanged);

    if (QQuickItem* attachedItem = item()) {
        // Coming into a window can bring the window's environment within reach even when the
        // parent item stays the same.
        connect(attachedItem, &QQuickItem::windowChanged, this, &Environment::findParent);
        for (QQuickItem* child : attachedItem->childItems())
            adopt(child);
    } else if (QQuickWindow* attachedWindow = window()) {
        adopt(attachedWindow->contentItem());
    }
    findParent();
}

Environment::~Environment()
{
    // Taken out of the table first, so that the orphans' search further down cannot find the
    // environment that is going away.
    registry().remove(attachee_);
    if (parent_)
        parent_->children_.removeAll(this);
    // The children are copied and the list emptied before they search again. Each one's `parent_`
    // is cleared as well, so `setAttachedParent` does not reach back into this object to remove
    // it.
    const QList<Environment*> orphans = children_;
    children_.clear();
    for (Environment* child : orphans) {
        child->parent_ = nullptr;
        child->findParent();
    }
}

Environment* Environment::qmlAttachedProperties(QObject* object) { return new Environment(object); }

Environment* Environment::of(QObject* object)
{
    // The `true` makes the environment if the object has none yet.
    return qobject_cast<Environment*>(qmlAttachedPropertiesObject<Environment>(object, true));
}

QQuickItem* Environment::item() const { return qobject_cast<QQuickItem*>(attachee_); }

QQuickWindow* Environment::window() const { return qobject_cast<QQuickWindow*>(attachee_); }

// Walks down from `node` and stops in each branch at the first environment it meets. Anything
// deeper already has that one between itself and this environment, so its parent stays as it is.
void Environment::adopt(QQuickItem* node)
{
    if (!node)
        return;
    if (Environment* below = registry().value(node)) {
        // The nearest environment of that branch now finds this one closer than its old parent.
        below->findParent();
        return;
    }
    for (QQuickItem* child : node->childItems())
        adopt(child);
}

// The nearest environment on the way up wins, and the window's is asked only when no item above
// has one. An environment attached to a window finds no parent here and is therefore the top of
// its tree.
void Environment::findParent()
{
    Environment* found = nullptr;
    if (QQuickItem* attachedItem = item()) {
        for (QQuickItem* up = logicalParent(attachedItem); up && !found; up = logicalParent(up))
            found = registry().value(up);
        if (!found && attachedItem->window())
            found = registry().value(attachedItem->window());
    }
    setAttachedParent(found);
    watchAncestors();
}

void Environment::watchAncestors()
{
    // The old path may no longer be the right one, so its connections go before the new path is
    // watched.
    for (const QMetaObject::Connection& watch : std::as_const(watches_))
        disconnect(watch);
    watches_.clear();
    // A move of this item, or of any item between it and its parent environment, can change the parent.
    const QQuickItem* stop = parent_ ? qobject_cast<QQuickItem*>(parent_->attachee_) : nullptr;
    // With item A in B in C, and the parent environment on C, A and B are watched but C is not:
    // moving C takes the parent environment along. When the parent is a window's environment or
    // there is none, `stop` is null and the whole path to the top is watched.
    for (QQuickItem* up = item(); up && up != stop; up = logicalParent(up))
        watches_.append(connect(up, &QQuickItem::parentChanged, this, &Environment::findParent));
}

void Environment::setAttachedParent(Environment* parent)
{
    // Even with an unchanged parent the values below are applied again, which does little where
    // they are equal already.
    if (parent_ != parent) {
        if (parent_)
            parent_->children_.removeAll(this);
        parent_ = parent;
        if (parent_)
            parent_->children_.append(this);
    }
    // From here on, values set on this environment itself stay, and the others are taken from the
    // new parent, or from the fallback if there is none.
    if (!appearance_.own)
        applyAppearance(inheritedAppearance());
    if (!accent_.own)
        applyAccent(inheritedAccent());
    if (!offscreen_.own)
        applyOffscreen(inheritedOffscreen());
    if (!settingsGlass_.own)
        applySettingsGlass(inheritedSettingsGlass());
    if (!showSettings_.own)
        applyShowSettings(inheritedShowSettings());
    if (!showsShortcutRecording_.own)
        applyShowsShortcutRecording(inheritedShowsShortcutRecording());
    if (!reduceMotionOverride_.own)
        applyReduceMotionOverride(inheritedReduceMotionOverride());
    if (!macCalls_.own)
        applyMacCalls(inheritedMacCalls());
}

QString Environment::inheritedAppearance() const
{
    return parent_ ? parent_->appearance() : SystemSettings::shared().appearance();
}

Accent Environment::inheritedAccent() const { return parent_ ? parent_->accent() : Accent(); }

bool Environment::inheritedOffscreen() const { return parent_ && parent_->offscreen(); }

bool Environment::inheritedSettingsGlass() const { return parent_ && parent_->settingsGlass(); }

QJSValue Environment::inheritedShowSettings() const { return parent_ ? parent_->showSettings() : QJSValue(); }

bool Environment::inheritedShowsShortcutRecording() const { return parent_ && parent_->showsShortcutRecording(); }

std::optional<bool> Environment::inheritedReduceMotionOverride() const
{
    // No value means that nothing above overrides the system's setting, which differs from an
    // override of false.
    return parent_ ? parent_->reduceMotionOverride_.value : std::nullopt;
}

ColorScheme Environment::scheme() const { return Appearance::scheme(appearance_.value.toStdString()); }

void Environment::setAppearance(const QString& appearance)
{
    appearance_.own = true;
    applyAppearance(appearance);
}

void Environment::resetAppearance()
{
    // The mark is cleared before applying, so that later changes of the parent reach this
    // environment again, even if the value itself stays the same now.
    appearance_.own = false;
    applyAppearance(inheritedAppearance());
}

void Environment::applyAppearance(const QString& appearance)
{
    if (appearance_.value == appearance)
        return;
    // Read before the new value is stored, since `scheme` is worked out from it. The accent's
    // colours depend on the scheme, so their signal goes out only if the scheme really differs.
    const ColorScheme before = scheme();
    appearance_.value = appearance;
    emit appearanceChanged();
    if (scheme() != before)
        emit accentColorsChanged();
    emit changed();
    // A child with its own appearance is skipped together with what lies below it, because values
    // reach grandchildren only through the child.
    for (Environment* child : std::as_const(children_))
        if (!child->appearance_.own)
            child->applyAppearance(appearance);
}

void Environment::setAccent(const Accent& accent)
{
    accent_.own = true;
    applyAccent(accent);
}

void Environment::resetAccent()
{
    accent_.own = false;
    applyAccent(inheritedAccent());
}

// Counts as an own accent, just like `setAccent`, and stays until `resetAccent`.
void Environment::setAccentName(const QString& name) { setAccent(Accent(AccentPair::named(name.toStdString()))); }

void Environment::applyAccent(const Accent& accent)
{
    if (accent_.value == accent)
        return;
    accent_.value = accent;
    emit accentChanged();
    emit accentColorsChanged();
    emit changed();
    for (Environment* child : std::as_const(children_))
        if (!child->accent_.own)
            child->applyAccent(accent);
}

// The colours are worked out on each read from the accent and the scheme, which is why a change of
// either one sends `accentColorsChanged`.
QColor Environment::accentTop() const { return toQColor(accent_.value.top, scheme()); }
QColor Environment::accentBottom() const { return toQColor(accent_.value.bottom, scheme()); }
QColor Environment::accentInk() const { return toQColor(accent_.value.ink, scheme()); }

void Environment::setOffscreen(bool offscreen)
{
    offscreen_.own = true;
    applyOffscreen(offscreen);
}

void Environment::resetOffscreen()
{
    offscreen_.own = false;
    applyOffscreen(inheritedOffscreen());
}

void Environment::applyOffscreen(bool offscreen)
{
    if (offscreen_.value == offscreen)
        return;
    offscreen_.value = offscreen;
    emit offscreenChanged();
    emit changed();
    for (Environment* child : std::as_const(children_))
        if (!child->offscreen_.own)
            child->applyOffscreen(offscreen);
}

void Environment::setSettingsGlass(bool glass)
{
    settingsGlass_.own = true;
    applySettingsGlass(glass);
}

void Environment::resetSettingsGlass()
{
    settingsGlass_.own = false;
    applySettingsGlass(inheritedSettingsGlass());
}

void Environment::applySettingsGlass(bool glass)
{
    if (settingsGlass_.value == glass)
        return;
    settingsGlass_.value = glass;
    emit settingsGlassChanged();
    for (Environment* child : std::as_const(children_))
        if (!child->settingsGlass_.own)
            child->applySettingsGlass(glass);
}

void Environment::setShowSettings(const QJSValue& opener)
{
    showSettings_.own = true;
    applyShowSettings(opener);
}

void Environment::resetShowSettings()
{
    showSettings_.own = false;
    applyShowSettings(inheritedShowSettings());
}

void Environment::applyShowSettings(const QJSValue& opener)
{
    // Openers are told apart only from having none: the newest is kept, and only its coming or going tells.
    const bool changed = showSettings_.value.isCallable() != opener.isCallable();
    // Anything that can't be called is stored as undefined, so having an opener and having a
    // callable value are the same thing.
    showSettings_.value = opener.isCallable() ? opener : QJSValue();
    if (changed)
        emit showSettingsChanged();
    // Passed on even when no signal was sent, as the children must hold the newest function and
    // not the one it replaced.
    for (Environment* child : std::as_const(children_))
        if (!child->showSettings_.own)
            child->applyShowSettings(showSettings_.value);
}

void Environment::setShowsShortcutRecording(bool shows)
{
    showsShortcutRecording_.own = true;
    applyShowsShortcutRecording(shows);
}

void Environment::resetShowsShortcutRecording()
{
    showsShortcutRecording_.own = false;
    applyShowsShortcutRecording(inheritedShowsShortcutRecording());
}

void Environment::applyShowsShortcutRecording(bool shows)
{
    if (showsShortcutRecording_.value == shows)
        return;
    showsShortcutRecording_.value = shows;
    emit showsShortcutRecordingChanged();
    for (Environment* child : std::as_const(children_))
        if (!child->showsShortcutRecording_.own)
            child->applyShowsShortcutRecording(shows);
}

QVariant Environment::reduceMotionOverride() const
{
    return reduceMotionOverride_.value ? QVariant(*reduceMotionOverride_.value) : QVariant();
}

void Environment::setReduceMotionOverride(const QVariant& value)
{
    // A null or undefined value from QML gives the override up, so the inherited one applies
    // again.
    if (!value.isValid() || value.isNull()) {
        resetReduceMotionOverride();
        return;
    }
    reduceMotionOverride_.own = true;
    applyReduceMotionOverride(value.toBool());
}

void Environment::resetReduceMotionOverride()
{
    reduceMotionOverride_.own = false;
    applyReduceMotionOverride(inheritedReduceMotionOverride());
}

// Works in two steps: the override is stored and passed down if it changed, then the effective
// setting is worked out from the system's value and the override. The second step runs even for an
// unchanged override, which `systemChanged` relies on when it passes the present value again.
void Environment::applyReduceMotionOverride(std::optional<bool> value)
{
    if (reduceMotionOverride_.value != value) {
        reduceMotionOverride_.value = value;
        emit reduceMotionOverrideChanged();
        for (Environment* child : std::as_const(children_))
            if (!child->reduceMotionOverride_.own)
                child->applyReduceMotionOverride(value);
    }
    const bool reduce = ReduceMotion{SystemSettings::shared().reduceMotion(), reduceMotionOverride_.value}.value();
    if (reduce != reduceMotion_) {
        reduceMotion_ = reduce;
        emit reduceMotionChanged();
        emit changed();
    }
}

bool Environment::reduceMotion() const { return reduceMotion_; }

bool Environment::reduceTransparency() const { return reduceTransparency_; }

// Each environment listens to the system itself. Only one without a parent and without an own
// appearance takes the system's appearance here; the others get it from their parent. Reduced
// transparency has no override and is not inherited, so it is compared and stored in each
// environment separately.
void Environment::systemChanged()
{
    const SystemSettings& system = SystemSettings::shared();
    if (!parent_ && !appearance_.own)
        applyAppearance(system.appearance());
    applyReduceMotionOverride(reduceMotionOverride_.value);
    if (reduceTransparency_ != system.reduceTransparency()) {
        reduceTransparency_ = system.reduceTransparency();
        emit reduceTransparencyChanged();
        emit changed();
    }
}

MacCallsTable* Environment::inheritedMacCalls() const
{
    // At the top of the tree this is the live table, so a table set on some environment serves
    // only that part of the tree.
    return parent_ ? parent_->macCallsTable() : MacCallsTable::live();
}

MacCallsTable* Environment::macCallsTable() const
{
    // While no table is held here, the question goes up the tree, and at the top it ends with the
    // live one.
    return macCalls_.value ? macCalls_.value.data() : inheritedMacCalls();
}

void Environment::setMacCalls(MacCallsTable* table)
{
    // Null does not mean having no table: it gives up the own one and returns to the inherited
    // one.
    if (!table) {
        resetMacCalls();
        return;
    }
    macCalls_.own = true;
    applyMacCalls(table);
}

void Environment::resetMacCalls()
{
    macCalls_.own = false;
    applyMacCalls(inheritedMacCalls());
}

void Environment::applyMacCalls(MacCallsTable* table)
{
    if (macCalls_.value == table)
        return;
    macCalls_.value = table;
    emit macCallsChanged();
    for (Environment* child : std::as_const(children_))
        if (!child->macCalls_.own)
            child->applyMacCalls(table);
}

} // namespace tessary::ui::quick
