/*
 * Stores removed apps as JSON and hashes them from the fields that equality compares, so equal
 * apps hash alike in unordered containers.
 */
#include "UninstallCore/leftovers/RemovedApp.h"

#include "platform/base/Hashing.h"
#include "platform/json/JSON.h"

namespace uninstall {

using platform::JSON;
namespace json = platform::json;

void to_json(JSON& value, const RemovedApp& app)
{
    value = JSON::object();
    json::put(value, "id", app.id);
    json::put(value, "name", app.name);
    json::put(value, "team", app.team);
}

void from_json(const JSON& value, RemovedApp& app)
{
    app.id = json::field<std::string>(value, "id");
    app.name = json::field<std::string>(value, "name");
    app.team = json::field<std::optional<std::string>>(value, "team");
}

} // namespace uninstall

std::size_t std::hash<uninstall::RemovedApp>::operator()(const uninstall::RemovedApp& app) const noexcept
{
    std::size_t seed = std::hash<std::string>{}(app.id);
    platform::hashCombine(seed, app.name);
    platform::hashCombine(seed, app.team.value_or(std::string()));
    // Tells a missing team from an empty one: both add the same empty text above, yet the two apps
    // compare unequal.
    platform::hashCombine(seed, app.team.has_value());
    return seed;
}
