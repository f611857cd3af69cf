#pragma once

#include "TessaryKit/updates/AppcastEntry.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tessary {

/// Which entry of an update feed to offer, given the running version.
class UpdatePick {
public:
    struct Offer {
        AppcastEntry entry;
        friend bool operator==(const Offer&, const Offer&) = default;
    };
    struct NothingNewer {
        friend bool operator==(const NothingNewer&, const NothingNewer&) = default;
    };
    using Case = std::variant<Offer, NothingNewer>;

    /// A three-way comparison of two version texts: -1, 0 or +1 for less, same, greater.
    using Compare = std::function<int(const std::string&, const std::string&)>;

    static UpdatePick offer(AppcastEntry entry) { return UpdatePick(Offer{std::move(entry)}); }
    static UpdatePick nothingNewer() { return UpdatePick(NothingNewer{}); }

    /// The newest of the entries newer than the running version; `nothingNewer` when none is newer.
    static UpdatePick choose(const std::vector<AppcastEntry>& entries, const std::string& current,
                             const Compare& compare);
    /// The newest entry; of equal versions the first one. Nothing for an empty list.
    static std::optional<AppcastEntry> newest(const std::vector<AppcastEntry>& entries, const Compare& compare);

    const Case& value() const { return value_; }
    /// The offered entry; nothing for `nothingNewer`.
    const AppcastEntry* offered() const
    {
        const auto* offer = std::get_if<Offer>(&value_);
        return offer ? &offer->entry : nullptr;
    }

    friend bool operator==(const UpdatePick&, const UpdatePick&) = default;

private:
    explicit UpdatePick(Case value) : value_(std::move(value)) {}
    Case value_;
};

} // namespace tessary
