/*
 * Gives signature facts their equality, hash and JSON form. State names come from the same .def
 * list that declares the enum, so the two stay in step. Equality, the hash and both JSON functions
 * list the fields by hand, so a new field has to be added to each of them.
 */
#include "UninstallCore/signatures/SignatureFacts.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"
#include "platform/text/TextValues.h"

namespace uninstall {

using platform::JSON;
namespace json = platform::json;
namespace texts = platform::texts;

// clang-format off
static constexpr auto stateNames = platform::caseNames<SignatureFacts::State>("State", {
#define SIGNATURE_STATE(name, text) text,
#include "UninstallCore/signatures/SignatureState.def"
#undef SIGNATURE_STATE
});
// clang-format on

const SignatureFacts& SignatureFacts::blank()
{
    // Built on the first call, which C++ makes thread-safe, and kept until the program ends, so
    // callers may hold the reference.
    static const SignatureFacts facts{};
    return facts;
}

bool operator==(const SignatureFacts& a, const SignatureFacts& b)
{
    return a.state == b.state && texts::same(a.teamID, b.teamID) && texts::same(a.signer, b.signer) &&
           a.isApple == b.isApple && a.notarized == b.notarized && texts::same(a.groups, b.groups);
}

std::size_t SignatureFacts::hash() const
{
    std::size_t seed = 0;
    platform::hashCombine(seed, rawValue(state));
    // Texts go through texts::hash because equality is canonical: "é" as one code point equals "e"
    // plus a combining accent, and equal facts must hash alike although their bytes differ.
    texts::hash(seed, teamID);
    texts::hash(seed, signer);
    platform::hashCombine(seed, isApple);
    platform::hashCombine(seed, notarized);
    texts::hash(seed, groups);
    return seed;
}

PLATFORM_CASE_CODEC(SignatureFacts::State, stateNames, signatureStateNamed)

void to_json(JSON& value, const SignatureFacts& facts)
{
    value = JSON::object();
    json::put(value, "state", facts.state);
    json::put(value, "teamID", facts.teamID);
    json::put(value, "signer", facts.signer);
    json::put(value, "isApple", facts.isApple);
    json::put(value, "notarized", facts.notarized);
    json::put(value, "groups", facts.groups);
}

void from_json(const JSON& value, SignatureFacts& facts)
{
    facts.state = json::field<SignatureFacts::State>(value, "state");
    facts.teamID = json::field<std::optional<std::string>>(value, "teamID");
    facts.signer = json::field<std::optional<std::string>>(value, "signer");
    facts.isApple = json::field<bool>(value, "isApple");
    facts.notarized = json::field<bool>(value, "notarized");
    facts.groups = json::field<std::vector<std::string>>(value, "groups");
}

} // namespace uninstall
