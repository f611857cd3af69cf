/*
 * Builds the looks that QML binds to for the permission step, its breadcrumb and its status line.
 * Each style's choose calls build, which asks a plain C++ function for the look, converts its
 * strings, fonts and colours to Qt types, and hands the result to keep together with look_.
 * Colours are resolved for the context's scheme, so a look belongs to one scheme and accent. The
 * permission step also has behaviour: step() makes a fresh PermissionStep from the inputs, and
 * both the texts and the presses come from it.
 */
#include "TessaryUI/quick/Permissions/PermissionStepStyles.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

namespace {

// Wraps a script function as a plain action. Undefined, null or a non-function gives an empty
// std::function, which is how the step learns that the owner supplied no action. The lambda holds
// its own QJSValue, so it does not depend on the style's input afterwards; what the call returns
// is not looked at.
std::function<void()> actionOf(QJSValue run)
{
    if (!run.isCallable())
        return nullptr;
    return [run]() mutable { run.call(); };
}

QString qText(const std::string& text) { return QString::fromStdString(text); }

// Keeps the order and the count; no texts give an empty list.
QStringList qTexts(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list.append(qText(text));
    return list;
}

} // namespace

PermissionStepStyle::PermissionStepStyle(QObject* parent) : Style(parent) {}

// The common body of the setters. An equal value changes nothing and emits nothing, which also
// ends binding loops that write the same value back. QJSValue has no operator==, so functions are
// compared as by === in script: two closures with the same text are still different inputs.
template <typename T>
void PermissionStepStyle::update(T& input, const T& value)
{
    if constexpr (std::is_same_v<T, QJSValue>) {
        if (input.strictlyEquals(value))
            return;
    } else if (input == value) {
        return;
    }
    // The input is stored before refresh, so a look built from there on sees the new value.
    input = value;
    refresh();
    emit inputsChanged();
}

void PermissionStepStyle::setPermission(const QString& permission) { update(permission_, permission); }
void PermissionStepStyle::setProductName(const QString& name) { update(productName_, name); }
void PermissionStepStyle::setGranted(bool granted) { update(granted_, granted); }
void PermissionStepStyle::setReturnOpens(bool returnOpens) { update(returnOpens_, returnOpens); }
void PermissionStepStyle::setOpen(const QJSValue& open) { update(open_, open); }
void PermissionStepStyle::setReopen(const QJSValue& reopen) { update(reopen_, reopen); }

// Gathers the inputs into the value that holds the step's rules. It is made anew on each call, so
// nothing has to be kept in step with the setters.
PermissionStep PermissionStepStyle::step() const
{
    PermissionStep step;
    const std::string id = permission_.toStdString();
    // An id the kit does not know still gives a permission with that id, but with an empty pane,
    // so the breadcrumb has no names.
    step.permission = kitPermission(id).value_or(Permission{id, {}});
    step.product = Product(productName_.toStdString(), "?");
    step.granted = granted_;
    step.returnOpens = returnOpens_;
    step.open = actionOf(open_);
    step.reopen = actionOf(reopen_);
    return step;
}

// Read from the current context on each call, so the reduced motion setting is the one in force
// then.
MotionAnimation PermissionStepStyle::flip() const
{
    return motionAnimation(PermissionStep::flip(context().reduceMotion));
}

// Each press builds its step at that moment and so acts on the latest inputs, not on those of the
// last look. Whether the press does anything is left to PermissionStep.
void PermissionStepStyle::pressOpen() const { step().pressOpen(); }
void PermissionStepStyle::pressReopen() const { step().pressReopen(); }
void PermissionStepStyle::pressReturn() const { step().pressReturn(); }

// Texts and flags come from the step, so they follow the inputs; measures, fonts and colours come
// from permissionStepLook, which is given only the accent.
PermissionStepStyleLook PermissionStepStyle::build(const StyleContext& context) const
{
    const PermissionStep shown = step();
    const PermissionStepLook look = permissionStepLook(context.accent);
    const ColorScheme scheme = context.scheme;
    // Resolves a scheme-dependent colour to the one QColor for this context.
    const auto color = [scheme](const Color& value) { return toQColor(value, scheme); };
    // QML gets the optional as two values: no note gives an empty stuckNote and showsStuck false.
    const std::optional<std::string> stuck = shown.stuckNote();
    // Designated initializers must follow the order in which the struct declares its fields. A new
    // field goes in at the same place in both, and one left out here silently keeps its default.
    return {
        .pane = qTexts(shown.permission.pane),
        .steps = qTexts(shown.steps()),
        .notListed = qText(shown.notListed()),
        .stuckNote = qText(stuck.value_or("")),
        .showsStuck = stuck.has_value(),
        .showsReopen = shown.showsReopen(),
        .openProminent = shown.openIsProminent(),
        .returnOpens = shown.returnPressesOpen(),
        .openTitle = qText(Copy::Permission::open()),
        .reopenTitle = qText(Copy::Permission::quitReopen()),
        .iconSize = look.iconSize,
        .iconPointSize = look.iconFont.size,
        .iconWeight = static_cast<int>(toQFontWeight(look.iconFont.weight)),
        .iconColor = color(look.iconColor),
        .iconTop = color(look.iconFill.top),
        .iconBottom = color(look.iconFill.bottom),
        .iconRing = color(look.iconRing),
        .iconRingWidth = look.iconRingWidth,
        .iconShadowColor = color(look.iconShadow.color),
        .iconShadowRadius = look.iconShadow.radius,
        .iconShadowX = look.iconShadow.x,
        .iconShadowY = look.iconShadow.y,
        .titleFont = toQFont(look.titleFont),
        .titleColor = color(look.titleColor),
        .titleTop = look.titleTop,
        .whyFont = toQFont(look.whyFont),
        .whyColor = color(look.whyColor),
        .whyLineSpacing = look.whyLineSpacing,
        .whyMaxWidth = look.whyMaxWidth,
        .whyTop = look.whyTop,
        .cardTop = look.cardTop,
        .cardRadius = look.cardRadius,
        .crumbsPaddingH = look.crumbsPaddingH,
        .crumbsPaddingV = look.crumbsPaddingV,
        .divider = color(look.divider),
        .numberFont = toQFont(look.numberFont),
        .numberColor = color(look.numberColor),
        .numberSize = look.numberSize,
        .numberFill = color(look.numberFill),
        .stepSpacing = look.stepSpacing,
        .stepFont = toQFont(look.stepFont),
        .stepColor = color(look.stepColor),
        .stepPaddingH = look.stepPaddingH,
        .stepTop = look.stepTop,
        .lastStepBottom = look.lastStepBottom,
        .noteFont = toQFont(look.noteFont),
        .noteColor = color(look.noteColor),
        .noteLeading = look.noteLeading,
        .noteTrailing = look.noteTrailing,
        .noteBottom = look.noteBottom,
        .actionsTop = look.actionsTop,
        .actionsSpacing = look.actionsSpacing,
    };
}

// Builds in full each time; keep receives the old look and the new one, and its answer is returned
// to the base class.
bool PermissionStepStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

PathCrumbsStyle::PathCrumbsStyle(QObject* parent) : Style(parent) {}

// Converts the pane's names to std strings, lets pathCrumbs lay out the whole path at once, then
// converts crumb by crumb. Whether a crumb is last or has a chevron before it is decided there,
// not in this loop.
PathCrumbsStyleLook PathCrumbsStyle::build(const StyleContext& context) const
{
    std::vector<std::string> names;
    for (const QString& name : pane_)
        names.push_back(name.toStdString());
    const PathCrumbsLook look = pathCrumbs(names, context.accent);
    const ColorScheme scheme = context.scheme;
    QList<PathCrumbLook> crumbs;
    for (const PathCrumb& crumb : look.crumbs)
        crumbs.append({
            .text = qText(crumb.text),
            .last = crumb.last,
            .chevronBefore = crumb.chevronBefore,
            .font = toQFont(crumb.font),
            .textColor = toQColor(crumb.textColor, scheme),
            .fill = toQColor(crumb.fill, scheme),
            .stroke = toQColor(crumb.stroke, scheme),
        });
    // The chevron's text, font and colour are given once for the whole path; each crumb says only
    // whether one precedes it.
    return {
        .crumbs = crumbs,
        .accessibilityLabel = qText(look.accessibilityLabel),
        .spacing = look.spacing,
        .chevron = qText(look.chevron),
        .chevronPointSize = look.chevronFont.size,
        .chevronWeight = static_cast<int>(toQFontWeight(look.chevronFont.weight)),
        .chevronColor = toQColor(look.chevronColor, scheme),
        .paddingH = look.paddingH,
        .paddingV = look.paddingV,
        .strokeWidth = look.strokeWidth,
    };
}

bool PathCrumbsStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

PermissionStatusStyle::PermissionStatusStyle(QObject* parent) : Style(parent) {}

// The granted flag and the accent alone select the look; the scheme matters only when the colours
// are resolved.
PermissionStatusStyleLook PermissionStatusStyle::build(const StyleContext& context) const
{
    const PermissionStatusLook look = permissionStatus(granted_, context.accent);
    const ColorScheme scheme = context.scheme;
    return {
        .symbol = qText(look.symbol),
        .symbolPointSize = look.symbolFont.size,
        .symbolWeight = static_cast<int>(toQFontWeight(look.symbolFont.weight)),
        .symbolColor = toQColor(look.symbolColor, scheme),
        .dotSize = look.dotSize,
        .text = qText(look.text),
        .font = toQFont(look.font),
        .color = toQColor(look.color, scheme),
        .spacing = look.spacing,
    };
}

bool PermissionStatusStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
