#pragma once

#include "platform/text/URL.h"

namespace uninstall::Appcast {

/// An address an update check may ask: the scheme exactly "https" and a host.
bool isSecureFeed(const platform::URL& url);

/// Whether a load that asked `requested` may follow a redirect to `target`: the target's scheme is
/// exactly "https" and both hosts are equal lower-cased; two missing hosts count as equal, one
/// missing host does not.
bool sameSecureHost(const platform::URL& requested, const platform::URL& target);

} // namespace uninstall::Appcast
