#include "TessaryUI/quick/Permissions/PermissionStepStyles.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QVariantList>

namespace tessary::ui::quick {

namespace {

std::function<void()> actionOf(QJSValue run)
{
    if (!run.isCallable())
        return nullptr;
    return [run]() mutable { run.call(); };
}

QString qText(const std::string& text) { return QString::fromStdString(text); }

QStringList qTexts(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list.append(qText(text));
    return list;
}

} // namespace

PermissionStepStyle::PermissionStepStyle(QObject* parent) : Style(parent) {}

template <typename T>
void PermissionStepStyle::update(T& input, const T& value)
{
    if constexpr (std::is_same_v<T, QJSValue>) {
        if (input.strictlyEquals(value))
            return;
    } else if (input == value) {
        return;
    }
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

PermissionStep PermissionStepStyle::step() const
{
    PermissionStep step;
    const std::string id = permission_.toStdString();
    step.permission = kitPermission(id).value_or(Permission{id, {}});
    step.product = Product(productName_.toStdString(), "?");
    step.granted = granted_;
    step.returnOpens = returnOpens_;
    step.open = actionOf(open_);
    step.reopen = actionOf(reopen_);
    return step;
}

MotionAnimation PermissionStepStyle::flip() const
{
    return motionAnimation(PermissionStep::flip(context().reduceMotion));
}

void PermissionStepStyle::pressOpen() const { step().pressOpen(); }
void PermissionStepStyle::pressReopen() const { step().pressReopen(); }
void PermissionStepStyle::pressReturn() const { step().pressReturn(); }

QVariantMap PermissionStepStyle::build(const StyleContext& context) const
{
    const PermissionStep shown = step();
    const PermissionStepLook look = permissionStepLook(context.accent);
    const ColorScheme scheme = context.scheme;
    const auto color = [scheme](const Color& value) { return toQColor(value, scheme); };
    const std::optional<std::string> stuck = shown.stuckNote();
    return {
        {QStringLiteral("pane"), qTexts(shown.permission.pane)},
        {QStringLiteral("steps"), qTexts(shown.steps())},
        {QStringLiteral("notListed"), qText(shown.notListed())},
        {QStringLiteral("stuckNote"), qText(stuck.value_or(""))},
        {QStringLiteral("showsStuck"), stuck.has_value()},
        {QStringLiteral("showsReopen"), shown.showsReopen()},
        {QStringLiteral("openProminent"), shown.openIsProminent()},
        {QStringLiteral("returnOpens"), shown.returnPressesOpen()},
        {QStringLiteral("openTitle"), qText(Copy::Permission::open())},
        {QStringLiteral("reopenTitle"), qText(Copy::Permission::quitReopen())},
        {QStringLiteral("iconSize"), look.iconSize},
        {QStringLiteral("iconPointSize"), look.iconFont.size},
        {QStringLiteral("iconWeight"), static_cast<int>(toQFontWeight(look.iconFont.weight))},
        {QStringLiteral("iconColor"), color(look.iconColor)},
        {QStringLiteral("iconTop"), color(look.iconFill.top)},
        {QStringLiteral("iconBottom"), color(look.iconFill.bottom)},
        {QStringLiteral("iconRing"), color(look.iconRing)},
        {QStringLiteral("iconRingWidth"), look.iconRingWidth},
        {QStringLiteral("iconShadowColor"), color(look.iconShadow.color)},
        {QStringLiteral("iconShadowRadius"), look.iconShadow.radius},
        {QStringLiteral("iconShadowX"), look.iconShadow.x},
        {QStringLiteral("iconShadowY"), look.iconShadow.y},
        {QStringLiteral("titleFont"), toQFont(look.titleFont)},
        {QStringLiteral("titleColor"), color(look.titleColor)},
        {QStringLiteral("titleTop"), look.titleTop},
        {QStringLiteral("whyFont"), toQFont(look.whyFont)},
        {QStringLiteral("whyColor"), color(look.whyColor)},
        {QStringLiteral("whyLineSpacing"), look.whyLineSpacing},
        {QStringLiteral("whyMaxWidth"), look.whyMaxWidth},
        {QStringLiteral("whyTop"), look.whyTop},
        {QStringLiteral("cardTop"), look.cardTop},
        {QStringLiteral("cardRadius"), look.cardRadius},
        {QStringLiteral("crumbsPaddingH"), look.crumbsPaddingH},
        {QStringLiteral("crumbsPaddingV"), look.crumbsPaddingV},
        {QStringLiteral("divider"), color(look.divider)},
        {QStringLiteral("numberFont"), toQFont(look.numberFont)},
        {QStringLiteral("numberColor"), color(look.numberColor)},
        {QStringLiteral("numberSize"), look.numberSize},
        {QStringLiteral("numberFill"), color(look.numberFill)},
        {QStringLiteral("stepSpacing"), look.stepSpacing},
        {QStringLiteral("stepFont"), toQFont(look.stepFont)},
        {QStringLiteral("stepColor"), color(look.stepColor)},
        {QStringLiteral("stepPaddingH"), look.stepPaddingH},
        {QStringLiteral("stepTop"), look.stepTop},
        {QStringLiteral("lastStepBottom"), look.lastStepBottom},
        {QStringLiteral("noteFont"), toQFont(look.noteFont)},
        {QStringLiteral("noteColor"), color(look.noteColor)},
        {QStringLiteral("noteLeading"), look.noteLeading},
        {QStringLiteral("noteTrailing"), look.noteTrailing},
        {QStringLiteral("noteBottom"), look.noteBottom},
        {QStringLiteral("actionsTop"), look.actionsTop},
        {QStringLiteral("actionsSpacing"), look.actionsSpacing},
    };
}

PathCrumbsStyle::PathCrumbsStyle(QObject* parent) : Style(parent) {}

QVariantMap PathCrumbsStyle::build(const StyleContext& context) const
{
    std::vector<std::string> names;
    for (const QString& name : pane_)
        names.push_back(name.toStdString());
    const PathCrumbsLook look = pathCrumbs(names, context.accent);
    const ColorScheme scheme = context.scheme;
    QVariantList crumbs;
    for (const PathCrumb& crumb : look.crumbs)
        crumbs.append(QVariantMap{
            {QStringLiteral("text"), qText(crumb.text)},
            {QStringLiteral("last"), crumb.last},
            {QStringLiteral("chevronBefore"), crumb.chevronBefore},
            {QStringLiteral("font"), toQFont(crumb.font)},
            {QStringLiteral("textColor"), toQColor(crumb.textColor, scheme)},
            {QStringLiteral("fill"), toQColor(crumb.fill, scheme)},
            {QStringLiteral("stroke"), toQColor(crumb.stroke, scheme)},
        });
    return {
        {QStringLiteral("crumbs"), crumbs},
        {QStringLiteral("accessibilityLabel"), qText(look.accessibilityLabel)},
        {QStringLiteral("spacing"), look.spacing},
        {QStringLiteral("chevron"), qText(look.chevron)},
        {QStringLiteral("chevronPointSize"), look.chevronFont.size},
        {QStringLiteral("chevronWeight"), static_cast<int>(toQFontWeight(look.chevronFont.weight))},
        {QStringLiteral("chevronColor"), toQColor(look.chevronColor, scheme)},
        {QStringLiteral("paddingH"), look.paddingH},
        {QStringLiteral("paddingV"), look.paddingV},
        {QStringLiteral("strokeWidth"), look.strokeWidth},
    };
}

PermissionStatusStyle::PermissionStatusStyle(QObject* parent) : Style(parent) {}

QVariantMap PermissionStatusStyle::build(const StyleContext& context) const
{
    const PermissionStatusLook look = permissionStatus(granted_, context.accent);
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("symbol"), qText(look.symbol)},
        {QStringLiteral("symbolPointSize"), look.symbolFont.size},
        {QStringLiteral("symbolWeight"), static_cast<int>(toQFontWeight(look.symbolFont.weight))},
        {QStringLiteral("symbolColor"), toQColor(look.symbolColor, scheme)},
        {QStringLiteral("dotSize"), look.dotSize},
        {QStringLiteral("text"), qText(look.text)},
        {QStringLiteral("font"), toQFont(look.font)},
        {QStringLiteral("color"), toQColor(look.color, scheme)},
        {QStringLiteral("spacing"), look.spacing},
    };
}

} // namespace tessary::ui::quick
