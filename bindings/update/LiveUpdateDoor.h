#pragma once

#include "TessaryKit/testing/TestHost.h"
#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "UninstallCore/trash/Trash.h"
#include "UninstallCore/updates/UpdateDoor.h"
#include "bindings/network/Downloads.h"
#include "bindings/system/Processes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

/// The update door over this machine: downloads through `Downloads`, archives unpacked by the
/// system's tools run through `Tool` (a tar archive's members judged by `uninstall-ditto` first, so
/// that every unpacking keeps its limits on size, depth and kinds of member), the new app read by the bundle reader,
/// its processes found and ended through `Processes`. Making a door starts nothing and cannot fail.
///
/// Signatures: this system has no code signing, so under `fixture` the team and the assessment come
/// from the app's signature sidecar, and otherwise no team test passes and the assessment is the
/// `spctl` tool's, which a machine without one never gives.
///
/// Under the test host the door never reaches the user's apps: running, quit and launch stop the
/// process, and so does every path of move, exchange, the work folders, unpack and brew outside the temporary
/// folder and the family's cache folder (`passesTestHostRule`).
class LiveUpdateDoor final : public UpdateDoor {
public:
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
        /// Opens URLs: apps, the App Store, System Settings; without one nothing opens.
        std::function<bool(const platform::URL& url, std::stop_token stop)> open{};
        /// Opens an app in the background without bringing it to the front; without one a relaunch
        /// does nothing.
        std::function<void(const ItemPath& app)> launch{};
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

    explicit LiveUpdateDoor(Options options);
    static std::shared_ptr<LiveUpdateDoor> make(Options options);

    platform::Result<void, Error> download(const platform::URL& url, const ItemPath& destination, std::int64_t limit,
                                           std::function<void(double)> progress, std::stop_token stop) const override;
    std::optional<std::int64_t> freeSpace(const ItemPath& path) const override;
    std::optional<platform::FileBytes> bytes(const ItemPath& path) const override;
    platform::Result<std::vector<ItemPath>, Error> unpack(const ItemPath& archive, UpdateRoute::Archive kind,
                                                          const ItemPath& into, std::stop_token stop) const override;
    std::optional<AppIdentity> read(const ItemPath& bundle) const override;
    bool meetsTeam(const ItemPath& bundle, const std::string& team) const override;
    bool gatekeeper(const ItemPath& bundle, std::stop_token stop) const override;
    Trash& trash() const override;
    platform::Result<void, Error> move(const ItemPath& from, const ItemPath& to) const override;
    platform::Result<void, Error> exchange(const ItemPath& first, const ItemPath& second) const override;
    /// A new hidden folder beside the app: `workFolderPrefix` and six letters or digits.
    platform::Result<ItemPath, Error> workFolder(const ItemPath& app) const override;
    /// Erases a folder named as the door names its work folders, without following a link or
    /// entering another volume (a disk image left mounted there): what lies beyond stays.
    platform::Result<void, Error> removeWorkFolder(const ItemPath& folder) const override;
    /// The real folders (not links) beside the app named as the door names its work folders.
    std::vector<ItemPath> leftoverWorkFolders(const ItemPath& app) const override;
    bool running(const AppIdentity& app) const override;
    void quit(const AppIdentity& app) const override;
    void launch(const ItemPath& app) const override;
    std::optional<BrewRun> brew(const std::vector<std::string>& arguments, double limit,
                                std::stop_token stop) const override;
    bool open(const platform::URL& url, std::stop_token stop) const override;
    /// 20 seconds.
    std::chrono::milliseconds quitWait() const override;

    /// The apps of an unpacked folder: every entry named "*.app" at its top, and every one a folder
    /// below it (entered only when it is a real folder, not a link), sorted by path. Names starting
    /// with "." are passed over at the top; an ".app" that is a symbolic link is never answered, so
    /// no check runs on whatever it points to.
    static std::vector<ItemPath> appsOf(const ItemPath& folder);

    /// Whether a path lies in the temporary folder or the family's cache folder
    /// (~/Library/Caches/Tessary), after the links of its nearest existing folder are resolved. A
    /// path with a "." or ".." part never does.
    static bool passesTestHostRule(const ItemPath& path);

    /// How each work folder's name begins.
    static constexpr std::string_view workFolderPrefix = ".Uninstall-update-";
    /// Whether a name is one `workFolder` gives.
    static bool isWorkFolderName(std::string_view name);

    /// A program's path in the folder of the running program.
    static std::string besideThisProgram(const std::string& name);

    /// The team test without a signature: a team is letters and digits of ASCII only; any other
    /// character could change the meaning of the requirement it is put in.
    static bool isTeamText(const std::string& team);

private:
    [[noreturn]] static void refuseUnderTestHost(const char* operation);
    /// Refuses a path outside the test host's folders under the test host.
    void guard(const ItemPath& path, const char* operation) const;

    Options options_;
    std::shared_ptr<Downloads> downloads_;
    SidecarSignatures sidecars_;
};

} // namespace uninstall
