/*
 * Builds settings and mail URLs as text, parses them, and passes a URL to a table of calls to open
 * it. The privacy pages are made on first use and returned by reference, so callers may keep the
 * reference; the mail and notification URLs are built anew at each call and can be absent.
 */
#include "TessaryUI/MacCalls/Links.h"

#include "TessaryKit/text/Copy.h"
#include "platform/text/PercentEscapes.h"
#include "platform/text/QueryItems.h"

#include <string>

namespace tessary::ui::Links {

namespace {

// The privacy lists of the Security settings, each by its anchor. The texts are fixed and each makes a URL.
platform::URL privacyList(std::string_view anchor)
{
    return *platform::URL::parse(
        std::string("x-apple.systempreferences:com.apple.preference.security?").append(anchor));
}

} // namespace

const platform::URL& accessibility()
{
    // A function's static is set up once, even when several threads make the first call together.
    static const platform::URL url = privacyList("Privacy_Accessibility");
    return url;
}

const platform::URL& screenCapture()
{
    static const platform::URL url = privacyList("Privacy_ScreenCapture");
    return url;
}

const platform::URL& microphone()
{
    static const platform::URL url = privacyList("Privacy_Microphone");
    return url;
}

const platform::URL& camera()
{
    static const platform::URL url = privacyList("Privacy_Camera");
    return url;
}

const platform::URL& inputMonitoring()
{
    static const platform::URL url = privacyList("Privacy_ListenEvent");
    return url;
}

const platform::URL& fullDiskAccess()
{
    static const platform::URL url = privacyList("Privacy_AllFiles");
    return url;
}

void open(const std::optional<platform::URL>& url)
{
    if (url)
        MacCalls::live().open(*url);
}

void open(const std::optional<platform::URL>& url, const MacCalls& calls)
{
    if (url)
        calls.open(*url);
}

std::optional<platform::URL> supportMail(const OwnerConfig& config)
{
    const auto address = config.supportEmail();
    if (!address)
        return std::nullopt;
    std::string text = "mailto:";
    // "@" and "+" are let through because an address may hold them as they are; a "?" would begin
    // the query, so "a?b@c" becomes "a%3Fb@c".
    platform::percent::appendEncoded(text, *address,
                                     [](char c) { return platform::percent::isUnreserved(c) || c == '@' || c == '+'; });
    text.append("?").append(platform::queryText({{"subject", Copy::supportSubject(Product(config))}}));
    return platform::URL::parse(text);
}

std::optional<platform::URL> notificationSettings(std::string_view id)
{
    // The identifier goes in as given, without encoding, and the parser decides whether the whole
    // is a URL.
    return platform::URL::parse(
        std::string("x-apple.systempreferences:com.apple.Notifications-Settings.extension?id=").append(id));
}

} // namespace tessary::ui::Links
