/*
 * Names, hashes and codes reasons without a branch per case. The variant index ties the parts
 * together: it picks the name from names and, when reading, the decoder from decoders, so both
 * tables must follow the order of Reason::Case. The payload is reached through each case's
 * fields(), which encoding and hashing walk and from which decoding derives the types to read.
 */
#include "UninstallCore/match/Reason.h"

#include "platform/base/Hashing.h"
#include "platform/json/JSON.h"

#include <type_traits>
#include <utility>

namespace uninstall {

using platform::DecodingError;
using platform::JSON;
namespace json = platform::json;

namespace {

// Indexed like the alternatives of Reason::Case.
// clang-format off
constexpr std::array<std::string_view, Reason::caseCount> names{
    "theApp",
    "exactID",
    "declaredInside",
    "longerID",
    "group",
    "sharedGroup",
    "harrowlyShared",
    "makerChild",
    "makerFolder",
    "linkToBundle",
    "crashReport",
    "iCloud",
    "documents",
    "anotherCopy",
    "namedLike",
    "installerFile",
    "launchLabel",
    "programInside",
    "associatedID",
    "receiptListed",
    "receiptOnly",
    "appleData",
    "leftover",
    "knownApp",
    "systemExtension",
    "dockTile",
    "installerOfInstalled",
    "installerUnknown",
    "receiptRecord",
    "safariExtension",
    "extensionIn",
};
// clang-format on

// Payload members are named by position, as the Mac's coder names unlabelled associated values.
constexpr const char* payloadKeys[] = {"_0", "_1", "_2"};

// fields() returns a tuple of const references, which cannot be filled in. Stripping them gives a
// tuple of plain values: for ExtensionIn, three std::string.
template <typename Tuple>
struct Stored;
template <typename... T>
struct Stored<std::tuple<T...>> {
    using type = std::tuple<std::decay_t<T>...>;
};

template <typename C>
using Payload = typename Stored<decltype(std::declval<const C&>().fields())>::type;

// Reads the payload members by position, then builds the case struct from them in that order. A
// case without payload expands to no reads at all.
template <typename C>
Reason decodeCase(const JSON& payload)
{
    Payload<C> values;
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        ((std::get<I>(values) = json::field<std::tuple_element_t<I, Payload<C>>>(payload, payloadKeys[I])), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<Payload<C>>>{});
    return std::make_from_tuple<C>(std::move(values));
}

using Decoder = Reason (*)(const JSON&);

// Makes one decoder per variant alternative at compile time, so a case added to Reason::Case gets
// its decoder by itself, at the matching index.
template <std::size_t... I>
constexpr std::array<Decoder, sizeof...(I)> makeDecoders(std::index_sequence<I...>)
{
    return {&decodeCase<std::variant_alternative_t<I, Reason::Case>>...};
}

constexpr auto decoders = makeDecoders(std::make_index_sequence<Reason::caseCount>{});

void hashField(std::size_t& seed, const std::string& text) { platform::hashCombine(seed, text); }

// The length separates a list from whatever is hashed after it. A payload of a new type needs its
// own hashField overload.
void hashField(std::size_t& seed, const std::vector<std::string>& texts)
{
    platform::hashCombine(seed, texts.size());
    for (const auto& text : texts)
        platform::hashCombine(seed, text);
}

} // namespace

std::string_view Reason::caseName() const { return names[case_.index()]; }

const std::array<std::string_view, Reason::caseCount>& Reason::caseNames() { return names; }

std::size_t Reason::hash() const
{
    std::size_t seed = 0;
    platform::hashCombine(seed, case_.index());
    std::visit(
        [&](const auto& value) {
            std::apply([&](const auto&... field) { (hashField(seed, field), ...); }, value.fields());
        },
        case_);
    return seed;
}

// The reason exactID with "com.vendor.app" becomes {"exactID": {"_0": "com.vendor.app"}}. A case
// without payload still writes an empty object under its name.
void to_json(JSON& value, const Reason& reason)
{
    JSON payload = JSON::object();
    std::visit(
        [&](const auto& current) {
            std::size_t index = 0;
            std::apply([&](const auto&... field) { ((payload[payloadKeys[index++]] = json::encode(field)), ...); },
                       current.fields());
        },
        reason.value());
    value = JSON::object();
    value[std::string(reason.caseName())] = std::move(payload);
}

void from_json(const JSON& value, Reason& reason)
{
    const JSON& object = json::object(value);
    std::size_t found = Reason::caseCount;
    int count = 0;
    for (const auto& member : object.items()) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == member.key()) {
                found = i;
                ++count;
            }
        }
    }
    // This must come before names[found]: with no case member, found is still caseCount, one past
    // the end of names.
    if (count != 1)
        throw DecodingError(DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");
    const std::string key(names[found]);
    const JSON& payload = object.at(key);
    try {
        // The decoder finishes before the assignment, so a payload that fails to decode leaves
        // reason as it was. The error is thrown again with the case name in front, to show where
        // it arose.
        reason = decoders[found](json::object(payload));
    } catch (const DecodingError& error) {
        throw DecodingError(error.kind(), key + ": " + error.what());
    }
}

} // namespace uninstall
