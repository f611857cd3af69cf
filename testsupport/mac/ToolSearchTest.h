#pragma once

#include "UninstallCore/finder/Matcher.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace testsupport {

/// Tests of the finders on a fixture Mac with the app "Tool" (com.example.tool) installed, whose login
/// item "Tool Helper" declares com.example.LoginHelper.
class ToolSearchTest : public ::testing::Test {
protected:
    /// A fresh search for the app with a matcher of the Mac as it is now, reading `fs` when given.
    uninstall::Matcher::Builder search(const std::set<std::string>& alsoRemoving = {},
                                       uninstall::FileSystemRef fs = nullptr) const
    {
        return FixtureMac::builder(mac.matcher(std::move(fs)), mac.identity(tool), alsoRemoving);
    }

    FixtureMac mac;
    FixtureBundle tool = [this] {
        auto bundle = mac.app("Tool", "com.example.tool");
        bundle.loginItem("Tool Helper", "com.example.LoginHelper");
        return bundle;
    }();
};

} // namespace testsupport
