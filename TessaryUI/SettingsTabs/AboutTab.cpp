/*
 * Fills the About tab's texts and links from the owner's configuration and the strings the caller
 * passes in. A block that depends on configuration is filled only when its URL or mail could be
 * made, so its optional being empty tells the view to leave it out.
 */
#include "TessaryUI/SettingsTabs/AboutTab.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryUI/MacCalls/Links.h"

namespace tessary::ui {

namespace {

std::optional<platform::URL> configuredURL(const OwnerConfig& config, const char* key)
{
    const auto text = config.string(key);
    return text ? platform::URL::parse(*text) : std::nullopt;
}

} // namespace

AboutTab AboutTab::make(const OwnerConfig& config, const std::string& version, const std::string& build,
                        const std::string& aboutLine, const std::optional<std::string>& privacyLine)
{
    const Product product(config);
    AboutTab tab;
    tab.name = product.name;
    tab.version = Copy::Settings::version(version + " (" + build + ")");
    tab.aboutLine = aboutLine;
    // A line the caller passes wins even when it is empty; only nullopt brings the kit's own.
    tab.privacy = privacyLine ? *privacyLine : Copy::Settings::privacy(product.name);
    tab.maker = std::string(Copy::makerName);
    tab.site = configuredURL(config, "QTSiteURL");
    // Tied to the parsed URL, so `site` and `siteLink` are either both there or both missing.
    if (tab.site)
        tab.siteLink = Copy::Settings::siteLink(product.name);
    tab.supportMail = Links::supportMail(config);
    if (tab.supportMail) {
        // The mail link does not hand back the bare address, so it is read again for the texts.
        tab.supportAddress = config.string("QTSupportEmail").value_or("");
        tab.supportLine = Copy::Settings::supportLine(tab.supportAddress);
        tab.caption = Copy::Diagnostics::caption(tab.supportAddress, product.name);
        tab.reportButton = Copy::Diagnostics::button();
    }
    tab.otherAppsTitle = Copy::Settings::otherApps(product.qorName);
    tab.download = Copy::Settings::download();
    tab.catalog = configuredURL(config, "QTQorAppsURL");
    return tab;
}

} // namespace tessary::ui
