#pragma once

#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/updates/UpdateFinding.h"
#include "platform/base/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace uninstall {

/// The result of one update check.
struct UpdateReport {
    /// At most one per app, in the order the apps were given, a macOS finding last.
    std::vector<UpdateFinding> found;
    /// Apps no source could be asked about: another store, no secure update feed and no outdated cask.
    std::int64_t unlisted = 0;
    /// Questions sent: one per update feed fetched, and one for the App Store when it was asked.
    std::int64_t asked = 0;
    /// Questions without an answer: feeds that gave nothing, and the App Store's lookup if it gave nothing.
    std::int64_t noAnswer = 0;

    bool empty() const { return found.empty() && unlisted == 0 && asked == 0 && noAnswer == 0; }
    /// Something was asked and nothing answered.
    bool offline() const { return asked > 0 && noAnswer == asked; }

    friend bool operator==(const UpdateReport&, const UpdateReport&) = default;
    std::size_t hash() const;
};

/// An app's short version and build as its information file says at one moment.
using BundleVersion = BundleReader::Version;

/// What Homebrew's two questions printed, as UTF-8 bytes (`Homebrew::ask`).
struct BrewAnswers {
    platform::Bytes info;
    platform::Bytes outdated;
};

/// The running system as the update choice needs it.
struct SystemFacts {
    /// Three numbers joined by ".", the patch always present: "26.1.0".
    std::string macOS;
    bool arm = true;

    /// This system: the version set for this process (`setCurrent`), "26.0.0" until one is set, on
    /// 64-bit Arm, the only processor the system runs on.
    static SystemFacts current();
    /// Sets what `current` gives from now on, once at start.
    static void setCurrent(SystemFacts facts);

    friend bool operator==(const SystemFacts&, const SystemFacts&) = default;
    std::size_t hash() const;
};

} // namespace uninstall
