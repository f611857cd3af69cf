#pragma once

#include <string>
#include <vector>

namespace uninstall::views {

/// The title and the why text of the Full Disk Access sheet: the first-start wording, or after a loss
/// the kit's "Allow Full Disk Access again" with the product's name before the first-start why text.
struct AccessWording {
    std::string title;
    std::string why;

    friend bool operator==(const AccessWording&, const AccessWording&) = default;
};

AccessWording accessWording(bool again, const std::string& productName);

/// The sheet's main button: "Continue" in the prominent pill once the permission is on, "Not Now" in
/// the plain one while it is off.
struct AccessMainButton {
    std::string title;
    bool prominent = false;

    friend bool operator==(const AccessMainButton&, const AccessMainButton&) = default;
};

AccessMainButton accessMainButton(bool granted);

/// The window shows the sheet only once the first load of the app list has finished, so the list
/// stands behind it.
bool accessSheetShown(bool showStep, bool loadedOnce);

/// What a new instance started by "Quit and Reopen" is given: this run's switches of the Mac and of the
/// window's set-up, with their values, without the program's own path and without the requests this run
/// served: the items it opened and the shortcuts' switches.
std::vector<std::string> reopenArguments(const std::vector<std::string>& arguments);

} // namespace uninstall::views
