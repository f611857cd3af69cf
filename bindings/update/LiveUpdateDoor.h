#pragma once

#include "TessaryKit/testing/TestHost.h"
#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/trash/Trash.h"
#include "UninstallCore/updates/UpdateDoor.h"
#include "bindings/system/Processes.h"

#include <optional>
#include <string>
#include <vector>

namespace uninstall {

/// The update door over this machine: downloads through `Downloads`, archives unpacked by the
/// system's tools run through `Tool`, the new app read by the bundle reader, its processes found
/// and ended through `Processes`. Making a door starts nothing and cannot fail.
///
/// Signatures: this system has no code signing, so under `fixture` the team and the assessment come
/// from the app's signature sidecar, and otherwise no team test passes and the assessment is the
/// `spctl` tool's, which a machine without one never gives.
///
/// Under the test host the door never reaches the user's apps: running, quit and launch stop the
/// process, and so does every path of move, exchange, workFolder, unpack and brew outside the temporary
/// folder and the family's cache folder (`passesTestHostRule`).
struct LiveUpdateDoor {
    /// The tools an install runs, by path.
    struct Tools {
        /// The stand-in for ditto built beside this program (`uninstall-ditto`).
        std::string ditto = besideThisProgram("uninstall-ditto");
        std::string tar = "/usr/bin/tar";
        std::string hdiutil = "/usr/bin/hdiutil";
        std::string spctl = "/usr/sbin/spctl";
    };

    struct Options {
        /// The door's Trash, where replaced apps go.
        TrashRef trash{};
        /// Reads unpacked apps.
        BundleReader reader{};
        /// Opens URLs: apps, the App Store, System Settings.
        UpdateDoor::Open open{};
        /// Opens an app in the background without bringing it to the front; without one a relaunch
        /// does nothing.
        UpdateDoor::Launch launch{};
        /// Downloads may come from 127.0.0.1, and team and assessment read the signature sidecar.
        bool fixture = false;
        /// The Homebrew tool; without one, brew answers nothing at once.
        std::optional<std::string> brewPath{};
        /// Seconds: the download's longest wait for the server.
        double requestTimeout = 30;
        /// Seconds: the limit of each unpacking tool run.
        double toolTimeout = 120;
        Tools tools{};
        Processes processes{};
        bool testHost = tessary::TestHost::isActive;
    };

    static UpdateDoor make(Options options);

    /// The apps of an unpacked folder: every entry named "*.app" at its top, and every one a folder
    /// below it (entered only when it is a real folder, not a link), sorted by path. Names starting
    /// with "." are passed over at the top; an ".app" that is a symbolic link is never answered, so
    /// no check runs on whatever it points to.
    static std::vector<ItemPath> appsOf(const ItemPath& folder);

    /// Whether a path lies in the temporary folder or the family's cache folder
    /// (~/Library/Caches/Tessary), after the links of its nearest existing folder are resolved. A
    /// path with a "." or ".." part never does.
    static bool passesTestHostRule(const ItemPath& path);

    /// A program's path in the folder of the running program.
    static std::string besideThisProgram(const std::string& name);

    /// The team test without a signature: a team is letters and digits of ASCII only; any other
    /// character could change the meaning of the requirement it is put in.
    static bool isTeamText(const std::string& team);
};

} // namespace uninstall
