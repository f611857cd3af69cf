#pragma once

#include "UninstallCore/match/Match.h"
#include "platform/json/JSONFwd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace uninstall {

/// What a privileged request asks the helper daemon to do. Coded by its case name.
enum class HelperVerb : std::uint8_t {
#define HELPER_VERB(name, text) name,
#include "UninstallCore/helper/HelperVerb.def"
#undef HELPER_VERB
};

/// Every verb, in declaration order.
inline constexpr std::array allHelperVerbs{
#define HELPER_VERB(name, text) HelperVerb::name,
#include "UninstallCore/helper/HelperVerb.def"
#undef HELPER_VERB
};

/// Why the helper did not do what was asked. Coded by its case name, never by its position.
enum class HelperRefusal : std::uint8_t {
#define HELPER_REFUSAL(name, text) name,
#include "UninstallCore/helper/HelperRefusal.def"
#undef HELPER_REFUSAL
};

inline constexpr std::array allHelperRefusals{
#define HELPER_REFUSAL(name, text) HelperRefusal::name,
#include "UninstallCore/helper/HelperRefusal.def"
#undef HELPER_REFUSAL
};

std::string_view rawValue(HelperVerb verb);
std::optional<HelperVerb> helperVerbNamed(std::string_view raw);
std::string_view rawValue(HelperRefusal refusal);
std::optional<HelperRefusal> helperRefusalNamed(std::string_view raw);

void to_json(platform::JSON& json, HelperVerb verb);
void from_json(const platform::JSON& json, HelperVerb& verb);
void to_json(platform::JSON& json, HelperRefusal refusal);
void from_json(const platform::JSON& json, HelperRefusal& refusal);

/// One request to the privileged helper, on behalf of one app. Which of the optional fields count
/// depends on the verb; the helper checks them all before it acts.
struct HelperRequest {
    HelperVerb verb = HelperVerb::version;
    std::string bundleID{};
    /// Absolute path of the item (trash, size).
    std::optional<std::string> path{};
    /// launchd label of the daemon to stop (stopService).
    std::optional<std::string> label{};
    /// Installer receipt to forget (forgetReceipt).
    std::optional<std::string> receipt{};
    /// What the item must still be when the helper reaches it (trash): the helper refuses to move
    /// anything that was swapped in after the user saw the list.
    std::optional<std::uint64_t> fileID{};
    std::optional<std::int64_t> bytes{};
    /// Seconds since 1970-01-01 00:00 UTC.
    std::optional<double> modified{};

    /// The trash request for one found item.
    static HelperRequest trashing(const Match& match, std::string bundleID);

    friend bool operator==(const HelperRequest&, const HelperRequest&) = default;
};

/// The helper's answer: success unless it carries a refusal.
struct HelperReply {
    std::optional<HelperRefusal> refusal{};
    /// Where the item landed (trash).
    std::optional<std::string> trashed{};
    std::optional<std::int64_t> size{};
    std::optional<std::string> version{};
    /// Why the action failed, for a person to read.
    std::optional<std::string> detail{};

    bool succeeded() const { return !refusal.has_value(); }

    friend bool operator==(const HelperReply&, const HelperReply&) = default;
};

void to_json(platform::JSON& json, const HelperRequest& request);
void from_json(const platform::JSON& json, HelperRequest& request);
void to_json(platform::JSON& json, const HelperReply& reply);
void from_json(const platform::JSON& json, HelperReply& reply);

/// The identifier the program family shares, from a bundle identifier: a sibling's suffix
/// (".helper", ".trashwatch", ".findersync", ".apptests") comes off, and anything but the fallback or
/// its ".debug" form gives the fallback, so a foreign bundle can never name our daemon.
std::string baseAppID(const std::optional<std::string>& identifier, std::string_view fallback);

inline constexpr std::string_view defaultAppID = "com.kelvarine.tessary.uninstall";
/// The maker's code-signing team, which the helper demands of its callers.
inline constexpr std::string_view makerTeamID = "K7T3S5R2Y9";
/// The protocol version the helper reports.
inline constexpr std::string_view helperVersion = "1";

/// The base identifier of this program, from the identifier it runs under; set once, before first use,
/// by whoever knows the bundle identifier (nothing gives the fallback).
void setMainBundleIdentifier(std::optional<std::string> identifier);
/// The base identifier, computed once on first use.
const std::string& appID();
/// The daemon's launchd label and the name it serves under.
const std::string& helperLabel();
/// The daemon's property list name inside the app bundle, under which it is registered.
const std::string& helperPlistName();
/// The code-signing requirement the helper holds its callers to.
const std::string& helperCallerRequirement();

/// The identifiers for one base identifier, without the process-wide state.
std::string helperLabelFor(std::string_view appID);
std::string helperPlistNameFor(std::string_view appID);
std::string helperCallerRequirementFor(std::string_view appID);

} // namespace uninstall

template <>
struct std::hash<uninstall::HelperRequest> {
    std::size_t operator()(const uninstall::HelperRequest& request) const noexcept;
};
template <>
struct std::hash<uninstall::HelperReply> {
    std::size_t operator()(const uninstall::HelperReply& reply) const noexcept;
};
