/*
 * Turns a skip and its reason into JSON and back, and hashes a skip over the same three fields its
 * equality compares. The reason's texts and its enum cases come from one list, so text and case
 * keep the same position.
 */
#include "UninstallCore/journal/Skip.h"

#include "platform/base/Hashing.h"
#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

using platform::JSON;
namespace json = platform::json;

// clang-format off
static constexpr auto skipWhyNames = platform::caseNames<Skip::Why>("Why", {
#define SKIP_WHY(name, text) text,
#include "UninstallCore/journal/SkipWhy.def"
#undef SKIP_WHY
});
// clang-format on

PLATFORM_CASE_CODEC(Skip::Why, skipWhyNames, skipWhyNamed)

void to_json(JSON& value, const Skip& skip)
{
    value = JSON::object();
    json::put(value, "path", skip.path);
    json::put(value, "why", skip.why);
    json::put(value, "detail", skip.detail);
}

void from_json(const JSON& value, Skip& skip)
{
    skip.path = json::field<ItemPath>(value, "path");
    skip.why = json::field<Skip::Why>(value, "why");
    skip.detail = json::field<std::optional<std::string>>(value, "detail");
}

} // namespace uninstall

std::size_t std::hash<uninstall::Skip>::operator()(const uninstall::Skip& skip) const noexcept
{
    std::size_t seed = skip.path.hash();
    platform::hashCombine(seed, static_cast<int>(skip.why));
    // Presence is mixed in before the text, so that an absent detail and an empty one, which
    // equality tells apart, feed the hash differently.
    platform::hashCombine(seed, skip.detail.has_value());
    if (skip.detail)
        platform::hashCombine(seed, *skip.detail);
    return seed;
}
