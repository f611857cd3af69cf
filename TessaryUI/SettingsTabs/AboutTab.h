#pragma once

#include "TessaryKit/catalog/QorCatalog.h"
#include "TessaryKit/config/OwnerConfig.h"
#include "platform/text/URL.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessary::ui {

/// What the About tab shows: its texts, and which of its blocks it has. The site, the support
/// address and the catalog come from the information file; a value that is missing, empty, a
/// placeholder or no URL leaves its block out.
struct AboutTab {
    std::string name;
    /// "Version 1.2 (45)"; "Version 1.2 ()" without a build.
    std::string version;
    std::string aboutLine;
    /// The application's own privacy line, else the kit's.
    std::string privacy;
    std::string maker;
    /// "<name> on the web" and where it leads; no link without a site.
    std::optional<std::string> siteLink;
    std::optional<platform::URL> site;
    /// The mail to support; without it neither the support line nor the report button shows.
    std::optional<platform::URL> supportMail;
    std::string supportAddress;
    std::string supportLine;
    std::string caption;
    std::string reportButton;
    /// "Other apps in <family name>".
    std::string otherAppsTitle;
    std::string download;
    /// Where the family's catalog is published; the kit's own file stands in without it.
    std::optional<platform::URL> catalog;

    static AboutTab make(const OwnerConfig& config, const std::string& version, const std::string& build,
                         const std::string& aboutLine, const std::optional<std::string>& privacyLine);
};

/// The loads of the catalog of one About tab, newest last: an answer counts only while its load is the
/// newest and the tab is there, so a slow first answer never replaces a newer list or reaches a tab
/// that is gone. Main thread only.
class CatalogLoads {
public:
    using Ticket = std::uint64_t;

    /// A new load; every earlier one is stale from now on.
    Ticket begin() { return ++newest_; }
    /// The tab went away: no answer counts any more.
    void end() { ended_ = true; }
    /// Whether the answer of that load is to be shown.
    bool counts(Ticket ticket) const { return !ended_ && ticket == newest_; }

private:
    Ticket newest_ = 0;
    bool ended_ = false;
};

} // namespace tessary::ui
