#pragma once

#include "TessaryKit/defaults/Defaults.h"

#include <string_view>

namespace uninstall {

/// The user's consent to update checks, kept in the user's settings. Until the user allows them no
/// check runs, so nothing is sent.
struct UpdateSettings {
    static constexpr std::string_view key = "updates.enabled";

    bool enabled = false;

    /// The stored flag; off when none is stored.
    static UpdateSettings read(const tessary::Defaults& defaults);
    void write(tessary::Defaults& defaults) const;

    friend bool operator==(const UpdateSettings&, const UpdateSettings&) = default;
};

} // namespace uninstall
