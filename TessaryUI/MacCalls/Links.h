#pragma once

#include "TessaryKit/config/OwnerConfig.h"
#include "TessaryUI/MacCalls/MacCalls.h"
#include "platform/text/URL.h"

#include <optional>
#include <string_view>

/// The addresses of the Mac's privacy settings and of an application's notification settings, and the
/// support mail of an application.
namespace tessary::ui::Links {

const platform::URL& accessibility();
const platform::URL& screenCapture();
const platform::URL& microphone();
const platform::URL& camera();
const platform::URL& inputMonitoring();
const platform::URL& fullDiskAccess();

/// Opens the URL through the live table's `open`; with none, does nothing and reaches no table.
void open(const std::optional<platform::URL>& url);
/// The same through another table.
void open(const std::optional<platform::URL>& url, const MacCalls& calls);

/// "mailto:<QTSupportEmail>?subject=<product name> support"; nothing when no address is configured.
/// The address stays one address: whatever in it could start a query or a fragment is encoded.
std::optional<platform::URL> supportMail(const OwnerConfig& config);

/// The page of an application in the Notifications settings, by its bundle identifier; nothing for text
/// that makes no URL.
std::optional<platform::URL> notificationSettings(std::string_view id);

} // namespace tessary::ui::Links
