#pragma once

#include "TessaryKit/config/OwnerConfig.h"
#include "TessaryKit/permissions/Permission.h"
#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessary::ui {

/// The onboarding step of one privacy permission: why the application needs it, where its switch lies
/// in System Settings, the steps in plain words, whether the switch is on yet, and the button that
/// opens System Settings (with "Quit and Reopen" beside it where the application wants one).
struct PermissionStep {
    Permission permission;
    Product product{"?", "?"};
    std::string title;
    std::string why;
    /// The symbol in the round icon.
    std::string symbol;
    bool granted = false;
    /// "Open System Settings".
    std::function<void()> open;
    /// "Quit and Reopen"; none shows no such button.
    std::function<void()> reopen;
    /// Whether Return presses "Open System Settings" while the switch is off.
    bool returnOpens = false;

    /// "Go to System Settings > Privacy & Security > Full Disk Access.", then "Turn on Uninstall in the
    /// list.".
    std::vector<std::string> steps() const;
    /// "Not in the list? Click + under it and choose Uninstall from Applications."
    std::string notListed() const;
    /// While the switch is off, what to do when it is on and the application does not see it: press
    /// Open System Settings again for screen recording, add the application again for any other.
    std::optional<std::string> stuckNote() const;

    /// "Quit and Reopen" shows only with a way to reopen and while the switch is off.
    bool showsReopen() const { return reopen && !granted; }
    /// "Open System Settings" is the prominent button while the switch is off, a plain one after.
    bool openIsProminent() const { return !granted; }
    /// Return presses "Open System Settings" only while the switch is off and the owner wants it.
    bool returnPressesOpen() const { return returnOpens && !granted; }

    void pressOpen() const;
    void pressReopen() const;
    /// Return: "Open System Settings" when `returnPressesOpen`, else nothing.
    void pressReturn() const;

    /// How the step moves when `granted` changes: the standard spring, an ease-in-out of 0.15 s with
    /// reduced motion.
    static Animation flip(bool reduceMotion) { return Motion::standard(reduceMotion); }
};

/// The measures, fonts and colours of the step; the numbers are points.
struct PermissionStepLook {
    // The round icon: a symbol on the accent's gradient with a thin white ring, lifted.
    double iconSize = 60;
    FontToken iconFont{26, FontWeight::semibold};
    Color iconColor;
    Gradient iconFill;
    Color iconRing;
    double iconRingWidth = 1;
    Shadow iconShadow;

    FontToken titleFont = Font::pageTitle;
    Color titleColor;
    double titleTop = 16;

    FontToken whyFont = Font::bodyText;
    Color whyColor;
    double whyLineSpacing = 2.5;
    double whyMaxWidth = 420;
    double whyTop = 8;

    double cardTop = 24;
    double cardRadius = Radius::card;
    double crumbsPaddingH = 16;
    double crumbsPaddingV = 12;
    Color divider;

    // A numbered step: the number in a small tinted circle, then the text.
    FontToken numberFont = Font::roundedSmall;
    Color numberColor;
    double numberSize = 16;
    Color numberFill;
    double stepSpacing = 10;
    FontToken stepFont = Font::bodyText;
    Color stepColor;
    double stepPaddingH = 16;
    double stepTop = 12;
    /// Below the last step; none below the others.
    double lastStepBottom = 6;

    // A note, lined up with the step texts.
    FontToken noteFont = Font::captionText;
    Color noteColor;
    double noteLeading = 42;
    double noteTrailing = 16;
    double noteBottom = 12;

    double actionsTop = 16;
    double actionsSpacing = 12;

    friend bool operator==(const PermissionStepLook&, const PermissionStepLook&) = default;
};

PermissionStepLook permissionStepLook(const Accent& accent);

/// One name of a System Settings path, as a capsule; the last is the one to reach and stands out.
struct PathCrumb {
    std::string text;
    bool last = false;
    /// A chevron before every crumb but the first.
    bool chevronBefore = false;
    FontToken font;
    Color textColor;
    Color fill;
    Color stroke;

    friend bool operator==(const PathCrumb&, const PathCrumb&) = default;
};

/// The breadcrumb of a System Settings path, read by assistive technology as one element.
struct PathCrumbsLook {
    std::vector<PathCrumb> crumbs;
    /// The names joined by ", ".
    std::string accessibilityLabel;
    double spacing = 6;
    std::string chevron = "chevron.right";
    FontToken chevronFont{9, FontWeight::bold};
    Color chevronColor;
    double paddingH = 9;
    double paddingV = 4;
    double strokeWidth = 1;

    friend bool operator==(const PathCrumbsLook&, const PathCrumbsLook&) = default;
};

PathCrumbsLook pathCrumbs(std::span<const std::string> pane, const Accent& accent);

/// The line that says whether the switch is on: a check mark and "Turned on", or a breathing dot and
/// "Waiting for the switch". Read as one element.
struct PermissionStatusLook {
    bool granted = false;
    /// The check mark while granted; empty while waiting, when the dot shows.
    std::string symbol;
    FontToken symbolFont{15, FontWeight::semibold};
    Color symbolColor;
    double dotSize = 8;
    std::string text;
    FontToken font;
    Color color;
    double spacing = 8;

    friend bool operator==(const PermissionStatusLook&, const PermissionStatusLook&) = default;
};

PermissionStatusLook permissionStatus(bool granted, const Accent& accent);

/// The permission of the kit with that id ("fullDiskAccess"...); nothing for any other id.
std::optional<Permission> kitPermission(std::string_view id);

} // namespace tessary::ui
