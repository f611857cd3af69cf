/*
 * Picks the text entries out of an application's property-list dictionary and gives typed readings
 * of them. Empty and template values stay in the map and are filtered at lookup by `string`;
 * links, the release day and the product names all go through it, so they share that filter.
 */
#include "TessaryKit/config/OwnerConfig.h"

#include "platform/resources/MainBundle.h"

namespace tessary {

OwnerConfig::OwnerConfig(const platform::PlistDictionary& information)
{
    for (const auto& [key, value] : information)
        if (const std::string* text = value.string())
            info.emplace(key, *text);
}

OwnerConfig OwnerConfig::mainBundle()
{
    const auto information = platform::mainBundleInformation();
    return information ? OwnerConfig(*information) : OwnerConfig();
}

std::optional<std::string> OwnerConfig::string(std::string_view key) const
{
    const auto found = info.find(key);
    if (found == info.end() || found->second.empty() || found->second.find("PLACEHOLDER") != std::string::npos)
        return std::nullopt;
    return found->second;
}

std::optional<platform::URL> OwnerConfig::url(std::string_view key) const
{
    const auto text = string(key);
    return text ? platform::URL::parse(*text) : std::nullopt;
}

std::optional<ReleaseDay> OwnerConfig::releaseDay() const
{
    const auto text = string("QTReleaseDate");
    return text ? ReleaseDay::parse(*text) : std::nullopt;
}

// An empty display name, or one holding "PLACEHOLDER", falls through to "CFBundleName" just as an
// absent one does.
Product::Product(const OwnerConfig& config)
    : name(config.string("CFBundleDisplayName").value_or(config.string("CFBundleName").value_or("?"))),
      qorName(config.string("QTQorName").value_or("?"))
{
}

} // namespace tessary
