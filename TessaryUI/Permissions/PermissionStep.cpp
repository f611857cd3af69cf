/*
 * Derives what the permission step says, how it looks and what its buttons do from plain values:
 * the permission, the product name, the accent and whether the switch is on. Nothing is cached, so
 * after `granted` changes the caller has to ask again for the note and the status line.
 * `pressReopen` and `pressReturn` test the same conditions the view reads, so a press that comes
 * after the grant does nothing.
 */
#include "TessaryUI/Permissions/PermissionStep.h"

#include "TessaryKit/text/Copy.h"

namespace tessary::ui {

std::vector<std::string> PermissionStep::steps() const
{
    return {Copy::Permission::goTo(permission.pane), Copy::Permission::turnOn(product.name)};
}

std::string PermissionStep::notListed() const { return Copy::Permission::notListed(product.name); }

std::optional<std::string> PermissionStep::stuckNote() const
{
    if (granted)
        return std::nullopt;
    const std::string& name = product.name;
    if (permission == Permission::screenRecording())
        return Copy::Permission::stuck(name, name);
    return Copy::Permission::stuckAddAgain(name, name, name);
}

void PermissionStep::pressOpen() const
{
    // `granted` is not consulted, because the button stays on as a plain one after the grant; only
    // an empty hook stops the press.
    if (open)
        open();
}

void PermissionStep::pressReopen() const
{
    // `showsReopen` is true only with `reopen` set, so it also guards the call against an empty
    // function.
    if (showsReopen())
        reopen();
}

void PermissionStep::pressReturn() const
{
    // Goes through `pressOpen` because `returnPressesOpen` does not tell whether `open` is set.
    if (returnPressesOpen())
        pressOpen();
}

PermissionStepLook permissionStepLook(const Accent& accent)
{
    // Only colours, the gradient and the shadow are filled in; measures and fonts keep the
    // defaults of the struct.
    PermissionStepLook look;
    look.iconColor = Ink::onAccent();
    look.iconFill = accent.gradient();
    look.iconRing = Color(0xFFFFFF, 0.3);
    look.iconShadow = lift(accent.top);
    look.titleColor = Ink::primary();
    look.whyColor = Ink::secondary();
    look.divider = Surface::hairline();
    look.numberColor = accent.ink;
    look.numberFill = accent.top.opacity(0.16);
    look.stepColor = Ink::primary();
    look.noteColor = Ink::tertiary();
    return look;
}

PathCrumbsLook pathCrumbs(std::span<const std::string> pane, const Accent& accent)
{
    PathCrumbsLook look;
    look.chevronColor = Ink::tertiary();
    // For the names A, B and C the label reads "A, B, C", chevrons stand before B and C, and C
    // alone gets the semibold font and the accent's colours. An empty path gives no crumbs and an
    // empty label.
    for (std::size_t index = 0; index < pane.size(); ++index) {
        const bool last = index + 1 == pane.size();
        look.crumbs.push_back({
            .text = pane[index],
            .last = last,
            .chevronBefore = index > 0,
            .font = Font::controlLabel.weighted(last ? FontWeight::semibold : FontWeight::medium),
            .textColor = last ? accent.ink : Ink::secondary(),
            .fill = last ? accent.top.opacity(0.14) : Surface::control(),
            .stroke = last ? accent.top.opacity(0.45) : Surface::controlStroke(),
        });
        look.accessibilityLabel.append(index == 0 ? "" : ", ").append(pane[index]);
    }
    return look;
}

PermissionStatusLook permissionStatus(bool granted, const Accent& accent)
{
    PermissionStatusLook look;
    look.granted = granted;
    if (granted) {
        look.symbol = "checkmark.circle.fill";
        look.symbolColor = accent.ink;
        look.text = Copy::Permission::granted();
        look.font = Font::buttonLabel;
        look.color = Ink::primary();
    } else {
        // `symbol` and `symbolColor` keep their defaults here, as a waiting line has no check mark
        // to tint.
        look.text = Copy::Permission::waiting();
        look.font = Font::bodyText;
        look.color = Ink::secondary();
    }
    return look;
}

std::optional<Permission> kitPermission(std::string_view id)
{
    // The list holds pointers, so only the match is copied. A permission missing from it is not
    // found by its id, so a new one has to be added here too.
    for (const Permission* permission :
         {&Permission::accessibility(), &Permission::screenRecording(), &Permission::fullDiskAccess(),
          &Permission::microphone(), &Permission::camera(), &Permission::inputMonitoring()})
        if (permission->id == id)
            return *permission;
    return std::nullopt;
}

} // namespace tessary::ui
