#include "UninstallCore/updates/FeedInstall.h"

#include "UninstallCore/updates/BundleSwap.h"
#include "UninstallCore/updates/Versions.h"
#include "platform/crypto/EdDSA.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace uninstall::UpdateRun {

namespace {

constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();

const std::string& versionText(const AppIdentity& app)
{
    static const std::string none = "0";
    return app.build ? *app.build : app.version ? *app.version : none;
}

UpdateStep failed(UpdateFailure failure) { return UpdateSteps::Failed{std::move(failure)}; }

/// The archive's name in the work folder, from the last part of its address decoded: one plain name
/// ("", "." and ".." are not, nor a name with "/" or NUL, nor one of more than 255 bytes), so that no
/// address reaches outside the work folder.
std::optional<std::string> archiveName(const platform::URL& url)
{
    std::string name = url.lastPathComponent();
    if (name.empty() || name == "." || name == ".." || name.size() > 255 || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return std::nullopt;
    return name;
}

/// Three times the announced size, held at the largest size a feed's 19 digits can make.
std::int64_t neededSpace(std::int64_t size) { return size > largest / 3 ? largest : size * 3; }

/// The announced size and a twentieth more, held at the largest size; 4 GiB for an unknown size.
std::int64_t downloadLimit(std::optional<std::int64_t> size)
{
    if (!size)
        return unknownSizeLimit;
    return *size > largest - *size / 20 ? largest : *size + *size / 20;
}

/// Cut to a whole percent and held between 0 and 100; 0 for a fraction that is no number.
int percentOf(double fraction)
{
    if (std::isnan(fraction))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(fraction * 100), 0.0, 100.0));
}

/// The new bundle's version (build, else version, else "0") above the installed one's, and the
/// item's version when the item names one.
bool isWantedVersion(const AppIdentity& fresh, const AppIdentity& installed, const std::string& itemVersion)
{
    const std::string& version = versionText(fresh);
    if (Updates::compareVersions(version, versionText(installed)) <= 0)
        return false;
    return itemVersion.empty() || Updates::compareVersions(version, itemVersion) == 0;
}

/// Everything up to the swap: the new bundle, read and ready to take the app's place, or the step
/// that ended the install.
/// `work` takes the install's work folder once it is made.
std::variant<AppIdentity, UpdateStep> prepare(const UpdateFinding& finding, const AppcastItem& item,
                                              const UpdateDoor& door, const Progress& progress, std::stop_token stop,
                                              std::optional<ItemPath>& work)
{
    const AppIdentity& app = finding.app;
    const auto report = [&](const UpdateStep& step) { progress(app.path, step); };

    const auto url = item.url ? platform::URL::parse(*item.url) : std::nullopt;
    if (!url)
        return failed(UpdateFailures::Download{});
    const auto kind = UpdateRoute::archive(*item.url);
    if (!kind)
        return failed(UpdateFailures::Download{});
    const auto name = archiveName(*url);
    if (!name)
        return failed(UpdateFailures::Download{});
    if (!app.teamID() || app.teamID()->empty())
        return failed(UpdateFailures::Download{});

    if (!door.trash().canTrash(app.path)) {
        // The app cannot be replaced from here; its own updater can still do it.
        const auto appURL = platform::URL::parse(app.path.url());
        if (appURL && door.open(*appURL, stop))
            return UpdateSteps::Opened{UpdateFinding::Note::openApp};
        return failed(UpdateFailures::NotOpened{UpdateFinding::Note::openApp});
    }

    auto made = door.workFolder(app.path);
    if (!made)
        return failed(UpdateFailures::Download{});
    work = std::move(made).value();
    if (stop.stop_requested())
        return UpdateSteps::Stopped{};

    // A feed may claim any length: a negative one says nothing.
    const auto size = item.size && *item.size >= 0 ? item.size : std::nullopt;
    if (size) {
        const auto free = door.freeSpace(*work);
        if (free && std::max<std::int64_t>(*free, 0) < neededSpace(*size))
            return failed(UpdateFailures::Space{neededSpace(*size) - std::max<std::int64_t>(*free, 0)});
    }

    report(UpdateSteps::Downloading{0});
    const ItemPath archive = work->appending(*name);
    const auto downloaded = door.download(
        *url, archive, downloadLimit(size),
        [&](double fraction) { report(UpdateSteps::Downloading{percentOf(fraction)}); }, stop);
    if (!downloaded)
        return stop.stop_requested() ? UpdateStep(UpdateSteps::Stopped{}) : failed(UpdateFailures::Download{});
    if (stop.stop_requested())
        return UpdateSteps::Stopped{};

    report(UpdateSteps::Checking{});
    if (app.edKey) {
        if (!item.edSignature)
            return failed(UpdateFailures::Signature{});
        const auto bytes = door.bytes(archive);
        if (!bytes || !platform::EdDSA::verify(*item.edSignature, bytes->span(), *app.edKey))
            return failed(UpdateFailures::Signature{});
    }

    const auto unpacked = door.unpack(archive, *kind, work->appending("unpacked"), stop);
    if (!unpacked)
        return failed(std::holds_alternative<UpdateTimeout>(unpacked.error()) ? UpdateFailure(UpdateFailures::Timeout{})
                                                                              : UpdateFailures::Unpack{});
    std::optional<AppIdentity> fresh;
    int matching = 0;
    for (const auto& path : unpacked.value()) {
        auto identity = door.read(path);
        if (!identity || identity->bundleID != app.bundleID)
            continue;
        if (++matching == 1)
            fresh = std::move(identity);
    }
    if (matching != 1)
        return failed(UpdateFailures::WrongApp{});
    if (!door.meetsTeam(fresh->path, *app.teamID()))
        return failed(UpdateFailures::Signature{});
    if (!door.gatekeeper(fresh->path, stop))
        return failed(UpdateFailures::Gatekeeper{});
    if (!isWantedVersion(*fresh, app, item.version))
        return failed(UpdateFailures::Older{});
    if (stop.stop_requested())
        return UpdateSteps::Stopped{};

    report(UpdateSteps::Installing{});
    return *std::move(fresh);
}

} // namespace

Outcome install(const UpdateFinding& finding, const AppcastItem& item, const UpdateDoor& door, SwapGate& gate,
                const Progress& progress, std::stop_token stop)
{
    std::optional<ItemPath> work;
    auto prepared = prepare(finding, item, door, progress, std::move(stop), work);
    Outcome outcome = [&] {
        if (auto* step = std::get_if<UpdateStep>(&prepared))
            return Outcome{finding.app.path, std::move(*step), std::nullopt};
        // Past this point a stop request no longer counts: the swap either happens whole or not at all.
        return gate.serial([&] { return swap(finding, std::get<AppIdentity>(prepared), door); });
    }();
    // The work folder is the install's own temporary and goes with it, unless the replaced bundle
    // is still inside (an update the Trash did not take): the next run moves that one to the Trash
    // whole. A folder that cannot go now is left for that run too.
    const bool holdsOldBundle = std::holds_alternative<UpdateSteps::Updated>(outcome.step) && !outcome.swap;
    if (work && !holdsOldBundle)
        (void)door.removeWorkFolder(*work);
    return outcome;
}

} // namespace uninstall::UpdateRun
