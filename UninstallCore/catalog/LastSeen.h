#pragma once

#include "platform/time/Date.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace uninstall {

/// How an app was last seen in use; every case carries one date.
class LastSeen {
public:
    enum class Case : std::uint8_t {
        /// The system's last-used date of the app bundle.
        opened,
        /// Derived from the app's place in the system's recent-applications list.
        openedRecently,
        /// The modification time of the app's preference file.
        used,
    };

    static LastSeen opened(platform::Date date) { return LastSeen(Case::opened, date); }
    static LastSeen openedRecently(platform::Date by) { return LastSeen(Case::openedRecently, by); }
    static LastSeen used(platform::Date date) { return LastSeen(Case::used, date); }

    Case kind() const { return case_; }
    platform::Date date() const { return date_; }
    /// The date of an `opened`; nothing for the other cases.
    std::optional<platform::Date> openedDate() const;
    /// The date of an `opened` at least `days` whole days (86,400 seconds each, the bound included)
    /// before `now`; nothing for a newer date and for the other cases.
    std::optional<platform::Date> openedBefore(double days, platform::Date now) const;

    friend bool operator==(const LastSeen&, const LastSeen&) = default;
    /// The case's position, then the date.
    std::size_t hash() const;

private:
    LastSeen(Case kind, platform::Date date) : case_(kind), date_(date) {}

    Case case_;
    platform::Date date_;
};

} // namespace uninstall

template <>
struct std::hash<uninstall::LastSeen> {
    std::size_t operator()(const uninstall::LastSeen& seen) const noexcept { return seen.hash(); }
};
