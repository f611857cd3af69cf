#pragma once

#include "UninstallCore/updates/UpdateFinding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace uninstall {

/// Why installing one update ended badly, one case for each text the user is shown.
namespace UpdateFailures {
/// No usable archive address or kind, no signing team, no work folder, or the download failed.
struct Download {
    friend bool operator==(const Download&, const Download&) = default;
};
/// Free space is below three times the download's size: the bytes missing.
struct Space {
    std::int64_t missing = 0;
    friend bool operator==(const Space&, const Space&) = default;
};
/// The archive's signature or the new bundle's signing team does not match.
struct Signature {
    friend bool operator==(const Signature&, const Signature&) = default;
};
/// The system's assessment refused the new bundle.
struct Gatekeeper {
    friend bool operator==(const Gatekeeper&, const Gatekeeper&) = default;
};
/// The new bundle is not newer than the installed one, or not the announced version.
struct Older {
    friend bool operator==(const Older&, const Older&) = default;
};
struct Unpack {
    friend bool operator==(const Unpack&, const Unpack&) = default;
};
/// The archive did not hold exactly one bundle with the app's identifier.
struct WrongApp {
    friend bool operator==(const WrongApp&, const WrongApp&) = default;
};
/// The app did not quit within the door's quit wait.
struct StillOpen {
    friend bool operator==(const StillOpen&, const StillOpen&) = default;
};
/// The installed bundle cannot be moved to the Trash.
struct Blocked {
    friend bool operator==(const Blocked&, const Blocked&) = default;
};
/// The new bundle could not be put in place; the old one is back.
struct Move {
    friend bool operator==(const Move&, const Move&) = default;
};
/// Homebrew ended with a status other than 0: its last line of output that is not blank.
struct Brew {
    std::string line;
    friend bool operator==(const Brew&, const Brew&) = default;
};
/// Unpacking or Homebrew ran out of time.
struct Timeout {
    friend bool operator==(const Timeout&, const Timeout&) = default;
};
/// The upgrade needs the user's password: it must run in Terminal.
struct Terminal {
    friend bool operator==(const Terminal&, const Terminal&) = default;
};
/// The app, the App Store or System Settings did not open.
struct NotOpened {
    UpdateFinding::Note note = UpdateFinding::Note::openApp;
    friend bool operator==(const NotOpened&, const NotOpened&) = default;
};
} // namespace UpdateFailures

/// In this order of cases.
using UpdateFailure =
    std::variant<UpdateFailures::Download, UpdateFailures::Space, UpdateFailures::Signature, UpdateFailures::Gatekeeper,
                 UpdateFailures::Older, UpdateFailures::Unpack, UpdateFailures::WrongApp, UpdateFailures::StillOpen,
                 UpdateFailures::Blocked, UpdateFailures::Move, UpdateFailures::Brew, UpdateFailures::Timeout,
                 UpdateFailures::Terminal, UpdateFailures::NotOpened>;

/// Where installing one update stands: waiting, downloading, checking and installing pass; updated,
/// opened, failed and stopped end it.
namespace UpdateSteps {
struct Waiting {
    friend bool operator==(const Waiting&, const Waiting&) = default;
};
/// The archive is downloading: percent done, 0 to 100.
struct Downloading {
    int percent = 0;
    friend bool operator==(const Downloading&, const Downloading&) = default;
};
/// The download is being verified and unpacked.
struct Checking {
    friend bool operator==(const Checking&, const Checking&) = default;
};
/// Waiting for or doing the swap or the Homebrew upgrade.
struct Installing {
    friend bool operator==(const Installing&, const Installing&) = default;
};
/// Ended well, at this version.
struct Updated {
    std::string version;
    friend bool operator==(const Updated&, const Updated&) = default;
};
/// Handed over to another program, which finishes the update.
struct Opened {
    UpdateFinding::Note note = UpdateFinding::Note::openApp;
    friend bool operator==(const Opened&, const Opened&) = default;
};
struct Failed {
    UpdateFailure failure;
    friend bool operator==(const Failed&, const Failed&) = default;
};
/// Cancelled before it ended.
struct Stopped {
    friend bool operator==(const Stopped&, const Stopped&) = default;
};
} // namespace UpdateSteps

/// In this order of cases.
using UpdateStep =
    std::variant<UpdateSteps::Waiting, UpdateSteps::Downloading, UpdateSteps::Checking, UpdateSteps::Installing,
                 UpdateSteps::Updated, UpdateSteps::Opened, UpdateSteps::Failed, UpdateSteps::Stopped>;

/// Whether the step ends its update: updated, opened, failed or stopped.
bool ends(const UpdateStep& step);

std::size_t hash(const UpdateFailure& failure);
std::size_t hash(const UpdateStep& step);

} // namespace uninstall
