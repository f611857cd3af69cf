#pragma once

// Which of a program's shortcuts clash: with another of its own, or with one macOS keeps for itself.

#include "TessaryKit/keys/Shortcut.h"

#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tessary {

/// Why a holder's shortcut clashes. `Name` is how the holders are named.
template <typename Name>
struct ShortcutConflict {
    enum class Kind {
        sameAs, ///< other holders have exactly the same shortcut: `names`, sorted
        system, ///< no other holder has it, but macOS keeps it for itself
    };
    Kind kind = Kind::system;
    std::vector<Name> names;

    static ShortcutConflict sameAs(std::vector<Name> others) { return {Kind::sameAs, std::move(others)}; }
    static ShortcutConflict system() { return {Kind::system, {}}; }

    friend bool operator==(const ShortcutConflict&, const ShortcutConflict&) = default;
};

namespace ShortcutConflicts {

/// The clash of each holder that has one: the other holders of the same shortcut, in ascending order,
/// or, when no one else holds it, `system` if macOS reserves it. A holder that clashes with another is
/// never also reported as `system`; a holder without a clash has no entry.
template <typename Name>
std::map<Name, ShortcutConflict<Name>> find(const std::map<Name, Shortcut>& bindings,
                                            const std::unordered_set<Shortcut>& reserved)
{
    // The bindings come in ascending order of name, so every holder list is sorted as it grows.
    std::unordered_map<Shortcut, std::vector<Name>> holders;
    for (const auto& [name, shortcut] : bindings)
        holders[shortcut].push_back(name);

    std::map<Name, ShortcutConflict<Name>> conflicts;
    for (const auto& [name, shortcut] : bindings) {
        const auto& all = holders.at(shortcut);
        if (all.size() > 1) {
            std::vector<Name> others;
            others.reserve(all.size() - 1);
            for (const auto& holder : all)
                if (holder < name || name < holder)
                    others.push_back(holder);
            conflicts.emplace(name, ShortcutConflict<Name>::sameAs(std::move(others)));
        } else if (reserved.contains(shortcut)) {
            conflicts.emplace(name, ShortcutConflict<Name>::system());
        }
    }
    return conflicts;
}

} // namespace ShortcutConflicts

} // namespace tessary
