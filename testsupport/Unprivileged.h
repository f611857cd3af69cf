#pragma once

#include <functional>

namespace testsupport {

/// Runs a check as an ordinary user, so that permission refusals take effect: as is when the tests
/// run as an ordinary user, in a child process switched to "nobody" when they run as root.
/// True when the check passed.
bool asOrdinaryUser(const std::function<bool()>& check);

} // namespace testsupport
