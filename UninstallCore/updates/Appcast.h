#pragma once

#include "UninstallCore/updates/AppcastItem.h"
#include "platform/base/Error.h"
#include "platform/text/URL.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The update feeds of other apps: RSS documents in the vocabulary of the Sparkle update framework,
/// read only.
namespace uninstall::Appcast {

/// The document is not well-formed XML.
enum class Failure { malformed };

/// The items of a feed in document order; an item without a version is left out, and a well-formed
/// document without items gives none. Read as a stream of element events with their names as
/// written ("sparkle:version"): enclosures inside "sparkle:deltas" are passed over, and elements
/// inside "sparkle:informationalUpdate" only mark the item informational.
[[nodiscard]] platform::Result<std::vector<AppcastItem>, Failure> parse(std::string_view document);

/// The newest item this Mac may install: no channel, not informational, no pre-release unless the
/// installed version is one, within its system range, and on a Mac without Arm not requiring
/// "arm64". The machine version decides; of equal versions the first stays. Nothing when none is left.
std::optional<AppcastItem> newest(const std::vector<AppcastItem>& items, std::string_view macOS, bool arm,
                                  const std::optional<std::string>& installed);

/// Whether a version text names a pre-release: alpha, beta, preview, the word dev, "rc" after a dash,
/// dot or space or at the start or before a digit, or "a"/"b" between digits, letter case aside.
bool isPrerelease(std::string_view version);

/// An address an update check may ask: the scheme exactly "https" and a host.
bool isSecureFeed(const platform::URL& url);

/// Whether a load that asked `requested` may follow a redirect to `target`: the target's scheme is
/// exactly "https" and both hosts are equal lower-cased; two missing hosts count as equal, one
/// missing host does not.
bool sameSecureHost(const platform::URL& requested, const platform::URL& target);

} // namespace uninstall::Appcast
