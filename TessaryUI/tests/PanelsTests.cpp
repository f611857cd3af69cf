/*
 * Checks how a request to open or save becomes the setup of a file dialog, comparing whole setups
 * rather than showing a dialog. File types turn into one name filter, in which types that would
 * alter the filter's syntax are dropped. A request that named types but has none left yields no
 * setup at all, which differs from naming no types, where the dialog simply has no filter.
 */
#include "TessaryUI/MacCalls/Panels.h"

#include <gtest/gtest.h>

using tessary::ui::OpenAsk;
using tessary::ui::PanelSetup;
using tessary::ui::SaveAsk;
using Mode = PanelSetup::Mode;

TEST(Panels, SetUpTheDialogForWhatIsAsked)
{
    const auto start = platform::URL::fileURL("/Users/me/Documents");
    // Fields an expected setup leaves out take their defaults, so a row also checks that the
    // request did not change them. In the fourth row ".pdf" is dropped, not trimmed to "pdf", and
    // only "app" reaches the filter.
    const struct {
        OpenAsk ask;
        std::optional<PanelSetup> setup;
    } cases[] = {
        {{.folders = false,
          .types = {},
          .multiple = false,
          .start = {},
          .message = {},
          .prompt = {},
          .canCreateFolders = false},
         PanelSetup{.mode = Mode::openFile, .canCreateFolders = false}},
        {{.folders = false,
          .types = {"pdf", "tar.gz"},
          .multiple = true,
          .start = start,
          .message = "Pick the files",
          .prompt = "Take",
          .canCreateFolders = true},
         PanelSetup{.mode = Mode::openFiles,
                    .nameFilters = {"Files (*.pdf *.tar.gz)"},
                    .start = start,
                    .title = "Pick the files",
                    .acceptLabel = "Take"}},
        // Folders are chosen whatever the types say.
        {{.folders = true,
          .types = {"pdf"},
          .multiple = true,
          .start = {},
          .message = {},
          .prompt = {},
          .canCreateFolders = true},
         PanelSetup{.mode = Mode::openFolder}},
        // What could change the filter's meaning is left out, and with nothing left there is no panel.
        {{.folders = false,
          .types = {"*", "a b", "pdf) (*", ".pdf", "app"},
          .multiple = false,
          .start = {},
          .message = {},
          .prompt = {},
          .canCreateFolders = true},
         PanelSetup{.mode = Mode::openFile, .nameFilters = {"Files (*.app)"}}},
        {{.folders = false,
          .types = {"*", ""},
          .multiple = false,
          .start = {},
          .message = {},
          .prompt = {},
          .canCreateFolders = true},
         std::nullopt},
    };
    // The first type labels a failing row; the check for an empty list comes first because
    // `front()` needs an element.
    for (const auto& [ask, setup] : cases)
        EXPECT_EQ(panelFor(ask), setup) << (ask.types.empty() ? "" : ask.types.front());

    EXPECT_EQ(
        panelFor(SaveAsk{.name = "report.txt", .types = {"txt"}, .start = start}),
        (PanelSetup{.mode = Mode::saveFile, .nameFilters = {"Files (*.txt)"}, .start = start, .name = "report.txt"}));
    // Saving follows the same rule: "../x" is the only type and is dropped, so there is no panel.
    EXPECT_EQ(panelFor(SaveAsk{.name = "x", .types = {"../x"}, .start = {}}), std::nullopt);
}
