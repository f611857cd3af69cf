#include "UninstallCore/catalog/AppSource.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

static constexpr platform::CaseNames<AppSource, 10> names{
    "AppSource",
    {"appStore", "otherStore", "iPhone", "steam", "battleNet", "jetBrains", "addOn", "browserExtension", "apple", "other"}};

static_assert(names.all() == allAppSources);

std::string_view rawValue(AppSource source)
{
    return names.name(source);
}

std::optional<AppSource> appSourceNamed(std::string_view raw)
{
    return names.named(raw);
}

void to_json(platform::JSON& json, AppSource source)
{
    json = names.encode(source);
}

void from_json(const platform::JSON& json, AppSource& source)
{
    source = names.decode(json);
}

} // namespace uninstall
