/*
 * Checks that `hasDrawingDevice` answers from the entry names directly inside a given folder,
 * using temporary folders filled with empty files.
 */
#include "platform/system/Graphics.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Graphics, ADeviceIsACardOrARenderNodeOfTheFolder)
{
    struct Case {
        std::vector<std::string> entries;
        bool device;
    };
    const Case cases[] = {
        {{}, false},
        {{"by-path/pci-0000:00:02.0-card"}, false},
        {{"card0"}, true},
        {{"renderD128"}, true},
        {{"by-path/x", "card1", "renderD129"}, true},
    };
    for (const Case& given : cases) {
        // A new folder for each case keeps the entries of one from counting in the next.
        testsupport::TempFolder devices;
        for (const std::string& entry : given.entries)
            devices.write(entry, "");
        EXPECT_EQ(platform::graphics::hasDrawingDevice(devices.path()), given.device)
            << testing::PrintToString(given.entries);
    }
    // The folder exists, but nothing makes "dri" in it.
    testsupport::TempFolder none;
    EXPECT_FALSE(platform::graphics::hasDrawingDevice(none / "dri")) << "a machine without the folder";
}
