#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/roots/Roots.h"
#include "platform/json/JSONFwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace uninstall {

/// Whether an app as a whole may be uninstalled, asked before anything else happens to it. A refusal
/// stops only the removal: the app stays listed and its files can still be looked at. Reads nothing
/// from the disk.
struct Protection {
    /// Why an app may not be removed; the first test in this order that holds decides.
    enum class Refusal : std::uint8_t {
#define PROTECTION_REFUSAL(name, text) name,
#include "UninstallCore/removal/ProtectionRefusal.def"
#undef PROTECTION_REFUSAL
    };

    /// How an app bundle goes to the Trash.
    enum class Route : std::uint8_t {
#define PROTECTION_ROUTE(name, text) name,
#include "UninstallCore/removal/ProtectionRoute.def"
#undef PROTECTION_ROUTE
    };

    /// The own identifier and the hidden ones are kept in the form identifiers are compared in.
    Protection(Roots roots, std::string_view ownID, const std::unordered_set<std::string>& hidden);

    /// Nothing when the app may be removed. Tested in order: itself, Apple's own, Apple's range,
    /// an invalid identifier, the System folder (of the roots, and the real "/System" whatever the
    /// roots are), a system applications folder, hidden.
    std::optional<Refusal> refusalFor(const AppIdentity& app) const;
    /// `finder` for a bundle owned by root.
    static Route route(const AppIdentity& app);

    Roots roots;
    std::string selfID;
    std::unordered_set<std::string> ignored;
};

std::string_view rawValue(Protection::Refusal refusal);
std::optional<Protection::Refusal> protectionRefusalNamed(std::string_view raw);
std::string_view rawValue(Protection::Route route);
std::optional<Protection::Route> routeNamed(std::string_view raw);

void to_json(platform::JSON& json, Protection::Refusal refusal);
void from_json(const platform::JSON& json, Protection::Refusal& refusal);
void to_json(platform::JSON& json, Protection::Route route);
void from_json(const platform::JSON& json, Protection::Route& route);

} // namespace uninstall
