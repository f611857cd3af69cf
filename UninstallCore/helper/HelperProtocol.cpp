/*
 * Turns helper requests and replies into JSON and back, and derives the names under which app and
 * helper find and check each other. The to_json and from_json of a type share their keys, so a new
 * field has to go into both. The names come from one base identifier: setMainBundleIdentifier
 * stores the bundle identifier, the first accessor call derives four texts from it, and later
 * calls return the same texts.
 */
#include "UninstallCore/helper/HelperProtocol.h"

#include "platform/base/Hashing.h"
#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

#include <array>
#include <mutex>

namespace uninstall {

namespace json = platform::json;

// clang-format off
static constexpr auto verbNames = platform::caseNames<HelperVerb>("HelperVerb", {
#define HELPER_VERB(name, text) text,
#include "UninstallCore/helper/HelperVerb.def"
#undef HELPER_VERB
});
// clang-format on

// clang-format off
static constexpr auto refusalNames = platform::caseNames<HelperRefusal>("HelperRefusal", {
#define HELPER_REFUSAL(name, text) text,
#include "UninstallCore/helper/HelperRefusal.def"
#undef HELPER_REFUSAL
});
// clang-format on

PLATFORM_CASE_CODEC(HelperVerb, verbNames, helperVerbNamed)
PLATFORM_CASE_CODEC(HelperRefusal, refusalNames, helperRefusalNamed)

HelperRequest HelperRequest::trashing(const Match& match, std::string bundleID)
{
    // The three node values record the item as it was found; HelperPolicy::refusalFor refuses a
    // trash request that lacks one of them or no longer agrees with the disk. label and receipt
    // stay empty because this verb does not use them.
    HelperRequest request;
    request.verb = HelperVerb::trash;
    request.bundleID = std::move(bundleID);
    request.path = match.path.string();
    request.fileID = match.node.fileID;
    request.bytes = match.node.bytes;
    request.modified = match.node.modified.secondsSince1970;
    return request;
}

void to_json(platform::JSON& value, const HelperRequest& request)
{
    value = platform::JSON::object();
    json::put(value, "verb", request.verb);
    json::put(value, "bundleID", request.bundleID);
    json::put(value, "path", request.path);
    json::put(value, "label", request.label);
    json::put(value, "receipt", request.receipt);
    json::put(value, "fileID", request.fileID);
    json::put(value, "bytes", request.bytes);
    json::put(value, "modified", request.modified);
}

void from_json(const platform::JSON& value, HelperRequest& request)
{
    // verb and bundleID are read as plain values, the rest as optionals. Whether a verb has the
    // fields it needs is left to HelperPolicy::refusalFor.
    request.verb = json::field<HelperVerb>(value, "verb");
    request.bundleID = json::field<std::string>(value, "bundleID");
    request.path = json::field<std::optional<std::string>>(value, "path");
    request.label = json::field<std::optional<std::string>>(value, "label");
    request.receipt = json::field<std::optional<std::string>>(value, "receipt");
    request.fileID = json::field<std::optional<std::uint64_t>>(value, "fileID");
    request.bytes = json::field<std::optional<std::int64_t>>(value, "bytes");
    request.modified = json::field<std::optional<double>>(value, "modified");
}

void to_json(platform::JSON& value, const HelperReply& reply)
{
    value = platform::JSON::object();
    json::put(value, "refusal", reply.refusal);
    json::put(value, "trashed", reply.trashed);
    json::put(value, "size", reply.size);
    json::put(value, "version", reply.version);
    json::put(value, "detail", reply.detail);
}

void from_json(const platform::JSON& value, HelperReply& reply)
{
    reply.refusal = json::field<std::optional<HelperRefusal>>(value, "refusal");
    reply.trashed = json::field<std::optional<std::string>>(value, "trashed");
    reply.size = json::field<std::optional<std::int64_t>>(value, "size");
    reply.version = json::field<std::optional<std::string>>(value, "version");
    reply.detail = json::field<std::optional<std::string>>(value, "detail");
}

std::string baseAppID(const std::optional<std::string>& identifier, std::string_view fallback)
{
    if (!identifier)
        return std::string(fallback);
    std::string_view result = *identifier;
    for (std::string_view suffix : {".helper", ".trashwatch", ".findersync", ".apptests"}) {
        // Each suffix is tried once, in list order, so ".trashwatch.helper" comes off whole, but
        // of ".helper.trashwatch" only the last part does.
        if (result.ends_with(suffix))
            result.remove_suffix(suffix.size());
    }
    // With the fallback "a.b.c", "a.b.c.debug.helper" has become "a.b.c.debug" by now and is kept,
    // while "x.y.z.helper" has become "x.y.z" and gives "a.b.c".
    if (result == std::string(fallback) + ".debug")
        return std::string(result);
    return std::string(fallback);
}

// The ending is one that baseAppID strips, so a helper running under this label arrives at the
// same base identifier as the app.
std::string helperLabelFor(std::string_view appID) { return std::string(appID) + ".helper"; }

std::string helperPlistNameFor(std::string_view appID) { return helperLabelFor(appID) + ".plist"; }

std::string helperCallerRequirementFor(std::string_view appID)
{
    // In Apple's requirement language this asks for a certificate chain anchored at Apple, exactly
    // this signing identifier, and the team in the leaf certificate. The identifier goes between
    // the quotes unescaped, so it must not contain a quote itself.
    return "anchor apple generic and identifier \"" + std::string(appID) + "\" and certificate leaf[subject.OU] = \"" +
           std::string(makerTeamID) + "\"";
}

namespace {

// The four texts are built together from one base, so the label and the caller requirement cannot
// mix the plain and the debug form.
struct Identifiers {
    std::string appID, label, plistName, callerRequirement;
};

// A function-local static is constructed on the first call, so the setter also works while other
// globals are still being initialised.
std::optional<std::string>& mainBundleIdentifier()
{
    static std::optional<std::string> identifier;
    return identifier;
}

const Identifiers& identifiers()
{
    // The main bundle never changes while the program runs, so neither do the names derived from it.
    static const Identifiers shared = [] {
        Identifiers ids;
        ids.appID = baseAppID(mainBundleIdentifier(), defaultAppID);
        ids.label = helperLabelFor(ids.appID);
        ids.plistName = helperPlistNameFor(ids.appID);
        ids.callerRequirement = helperCallerRequirementFor(ids.appID);
        return ids;
    }();
    return shared;
}

} // namespace

// Has to run before the first accessor call, and before another thread could make one: the store
// takes no lock, and identifiers() reads it just once.
void setMainBundleIdentifier(std::optional<std::string> identifier) { mainBundleIdentifier() = std::move(identifier); }

const std::string& appID() { return identifiers().appID; }

const std::string& helperLabel() { return identifiers().label; }

const std::string& helperPlistName() { return identifiers().plistName; }

const std::string& helperCallerRequirement() { return identifiers().callerRequirement; }

} // namespace uninstall

std::size_t std::hash<uninstall::HelperRequest>::operator()(const uninstall::HelperRequest& request) const noexcept
{
    std::size_t seed = 0;
    platform::hashCombine(seed, uninstall::rawValue(request.verb));
    platform::hashCombine(seed, request.bundleID);
    platform::hashCombine(seed, request.path);
    platform::hashCombine(seed, request.label);
    platform::hashCombine(seed, request.receipt);
    platform::hashCombine(seed, request.fileID);
    platform::hashCombine(seed, request.bytes);
    platform::hashCombine(seed, request.modified);
    return seed;
}

std::size_t std::hash<uninstall::HelperReply>::operator()(const uninstall::HelperReply& reply) const noexcept
{
    std::size_t seed = 0;
    // An absent refusal goes in as empty text, so replies without one still hash alike when their
    // other fields are equal.
    platform::hashCombine(seed, reply.refusal ? uninstall::rawValue(*reply.refusal) : std::string_view());
    platform::hashCombine(seed, reply.trashed);
    platform::hashCombine(seed, reply.size);
    platform::hashCombine(seed, reply.version);
    platform::hashCombine(seed, reply.detail);
    return seed;
}
