/*
 * Checks both halves of the preview: how a show hands an item to the shared panel, and what
 * loadPreview makes of a path. A recording panel keeps the calls in order, and the files to read
 * are written into a temporary folder of their own. The source and the panel's provider are shared
 * by the whole run, so the test that sets a provider also clears it.
 */
#include "Uninstall/views/QuickLook/PreviewContent.h"
#include "Uninstall/views/QuickLook/QuickLook.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

using namespace uninstall::views;
using Shows = PreviewContent::Shows;

namespace {

// Keeps the calls as texts in one list, so that a test checks their order along with their
// content. The source is a borrowed pointer and has to outlive the last reload.
class RecordingPanel : public QuickLook::PreviewPanel {
public:
    std::vector<std::string> calls;
    const QuickLook::Source* source = nullptr;

    void setDataSource(const QuickLook::Source* given) override
    {
        source = given;
        calls.push_back("source");
    }
    void reloadData() override
    {
        // The item is read through the source at the moment of the reload, so the text proves that
        // the new item was in place by then.
        calls.push_back("reload " + (source && source->previewItem(0) ? source->previewItem(0)->string() : ""));
    }
    void makeKeyAndOrderFront() override { calls.push_back("front"); }
};

} // namespace

TEST(QuickLook, EachShowSwitchesThePanelToTheNewItem)
{
    // Clears the shared provider first, so that the first show runs without a panel.
    QuickLook::setSharedPanel(nullptr);
    const auto first = platform::URL::fileURL("/Users/u/a.txt");
    QuickLook::show(first);
    ASSERT_NE(QuickLook::sharedSource(), nullptr) << "made by the first show, without a panel too";
    const QuickLook::Source* made = QuickLook::sharedSource();
    EXPECT_EQ(made->numberOfPreviewItems(), 1u);

    RecordingPanel panel;
    QuickLook::setSharedPanel([&] { return &panel; });
    QuickLook::show(platform::URL::fileURL("/Users/u/b.txt"));
    QuickLook::show(platform::URL::fileURL("/Users/u/c d.txt"));
    // Each show sets the source again before it reloads and brings the panel forward, even when
    // the panel is already up.
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"source", "reload file:///Users/u/b.txt", "front", "source",
                                                     "reload file:///Users/u/c%20d.txt", "front"}));
    EXPECT_EQ(QuickLook::sharedSource(), made) << "one source for the run";
    // The provider refers to the local panel, so it has to go before the panel does.
    QuickLook::setSharedPanel(nullptr);

    // A source without an item answers an index past its end with nothing instead of failing.
    EXPECT_EQ(QuickLook::Source{}.numberOfPreviewItems(), 0u);
    EXPECT_EQ(QuickLook::Source{}.previewItem(3), std::nullopt);
}

TEST(QuickLook, PreviewReadsTextPicturesAndFoldersAndNamesTheRest)
{
    testsupport::TempFolder base;
    const auto text = base.write("notes.txt", "Hello\nthere");
    // The length is needed: without it the string would end at the NUL and the file would hold the
    // plain text "ab".
    const auto binary = base.write("data.bin", std::string("ab\0cd", 5));
    const auto png = base.write("icon.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, 'x'));
    // Written out of order, so that the sorted list below is not just the order of creation.
    base.write("folder/b", "");
    base.write("folder/a", "");
    base.write("folder/c", "");
    std::filesystem::create_symlink(text, base / "link.txt");

    PreviewContent shown = loadPreview(text.string());
    EXPECT_EQ(shown.shows, Shows::text);
    EXPECT_EQ(shown.text, "Hello\nthere");
    EXPECT_EQ(shown.size, "11 bytes");
    EXPECT_EQ(shown.name, "notes.txt");

    shown = loadPreview(binary.string());
    EXPECT_EQ(shown.shows, Shows::facts);
    EXPECT_EQ(shown.size, "5 bytes");

    shown = loadPreview(png.string());
    EXPECT_EQ(shown.shows, Shows::image);
    EXPECT_EQ(shown.image.size(), 108u) << "the whole picture past the text limit";
    // The picture has 8 + 100 = 108 bytes, over the limit of 50 given here.
    EXPECT_EQ(loadPreview(png.string(), {.textBytes = 16, .imageBytes = 50}).shows, Shows::facts)
        << "a picture too large shows its facts";

    // The limit cuts the names to the first two in order, while entryCount still tells all three.
    shown = loadPreview((base / "folder").string(), {.listLimit = 2});
    EXPECT_EQ(shown.shows, Shows::folder);
    EXPECT_EQ(shown.entries, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(shown.entryCount, 3u);

    // The link is not followed: its target is readable text, yet just the link's own name is
    // shown.
    for (const auto& only : {base / "link.txt", base / "missing"}) {
        shown = loadPreview(only.string());
        EXPECT_EQ(shown.shows, Shows::nameOnly) << only;
        EXPECT_EQ(shown.size, "") << only;
        EXPECT_EQ(shown.name, only.filename().string());
    }
}

TEST(QuickLook, TextIsCutAtTheLimitOnAWholeCharacter)
{
    testsupport::TempFolder base;
    // "é" is two bytes: the limit of 6 falls inside the third.
    const auto file = base.write("long.txt", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
    const PreviewContent shown = loadPreview(file.string(), {.textBytes = 5});
    EXPECT_EQ(shown.shows, Shows::text);
    // Five bytes hold two whole characters, 4 bytes, and half of a third, which is dropped.
    EXPECT_EQ(shown.text, "\xc3\xa9\xc3\xa9");
    const auto broken = base.write("broken.txt", "ok\xc3");
    EXPECT_EQ(loadPreview(broken.string()).shows, Shows::facts) << "a whole file that ends mid-character";
}

TEST(QuickLook, ANamedPipeShowsItsNameAndTheReadGoesOn)
{
    testsupport::TempFolder base;
    const auto pipe = base.fifo("pipe");
    // Opening a pipe to read can block until a writer comes, so the load runs on a thread of its
    // own with a time limit.
    auto reading = std::async(std::launch::async, [&] { return loadPreview(pipe.string()); });
    if (reading.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        // Opening the pipe to write frees a blocked reader; without it the get below would hang
        // the test instead of failing it.
        std::ofstream release(pipe);
        ADD_FAILURE() << "the preview waited for a writer";
    }
    const PreviewContent shown = reading.get();
    EXPECT_EQ(shown.shows, Shows::nameOnly);
    EXPECT_EQ(shown.name, "pipe");
}
