#pragma once

#include <set>
#include <string>

namespace uninstall {

/// Whether the system knows an application by a bundle identifier. This system has no registry of
/// applications, so the identifiers it knows are the ones it is given: none by default.
class LaunchServices {
public:
    explicit LaunchServices(std::set<std::string> known = {});

    /// True exactly when the identifier, as written, is among the known ones.
    bool knows(const std::string& bundleID) const;

private:
    std::set<std::string> known_;
};

} // namespace uninstall
