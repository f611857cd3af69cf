/*
 * Converts a removal's purpose to and from its text and JSON form, all through one table of names.
 */
#include "UninstallCore/removal/Purpose.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

// Texts carry no case beside them, so they pair with the cases by position: keep both orders
// alike.
static constexpr platform::CaseNames<Purpose, 4> names{"Purpose", {"uninstall", "reset", "leftovers", "items"}};

std::string_view rawValue(Purpose purpose)
{
    return names.name(purpose);
}

std::optional<Purpose> purposeNamed(std::string_view raw)
{
    return names.named(raw);
}

void to_json(platform::JSON& json, Purpose purpose)
{
    json = names.encode(purpose);
}

void from_json(const platform::JSON& json, Purpose& purpose)
{
    purpose = names.decode(json);
}

} // namespace uninstall
