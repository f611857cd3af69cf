#include "UninstallCore/updates/Appcast.h"

#include <algorithm>
#include <string>

namespace uninstall::Appcast {

namespace {

// Host names are ASCII once a URL is made (international names arrive in their encoded form).
std::string lowered(std::string text)
{
    std::ranges::transform(text, text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return text;
}

} // namespace

bool isSecureFeed(const platform::URL& url) { return url.scheme() == "https" && !url.host().empty(); }

bool sameSecureHost(const platform::URL& requested, const platform::URL& target)
{
    return target.scheme() == "https" && lowered(requested.host()) == lowered(target.host());
}

} // namespace uninstall::Appcast
