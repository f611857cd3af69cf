/*
 * Pins how a FileDrop turns dropped items into one list of accepted local files for its owner. The
 * tests feed load() with stub providers, while two callbacks record which URLs the owner was asked
 * about and which lists it received. ReadyProvider answers inside the call, so the result is there
 * as soon as load() returns. LateProvider keeps the answer callback, so a test can pick the order,
 * answer twice, or answer after the model is gone. The look of the drop surface is checked apart,
 * as a plain function of accent and hover.
 */
#include "TessaryUI/DoingPieces/FileDrop.h"

#include "TessaryUI/Tokens/DesignTokens.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tessary::ui;
using platform::URL;

namespace {

// Answers at once with its bytes, or with nothing when it has none.
struct ReadyProvider : ItemProvider {
    std::optional<std::string> bytes;
    explicit ReadyProvider(std::optional<std::string> bytes) : bytes(std::move(bytes)) {}
    void loadFileURL(std::function<void(std::optional<std::string>)> answer) override { answer(bytes); }
};

// Answers only when the test says so, and counts when it was asked.
struct LateProvider : ItemProvider {
    // Held until the test calls it, possibly more than once or after the FileDrop has been
    // destroyed.
    std::function<void(std::optional<std::string>)> answer;
    int asked = 0;
    void loadFileURL(std::function<void(std::optional<std::string>)> later) override
    {
        ++asked;
        answer = std::move(later);
    }
};

std::shared_ptr<ItemProvider> file(const std::string& path)
{
    return std::make_shared<ReadyProvider>("file://" + path);
}

std::vector<std::string> paths(const std::vector<URL>& urls)
{
    std::vector<std::string> texts;
    for (const URL& url : urls)
        texts.push_back(url.string());
    return texts;
}

// The two vectors stand before drop because its callbacks write to them through this; members are
// destroyed in reverse order, so the vectors outlive it.
struct FileDropTest : testing::Test {
    // One entry for each call of the owner's receiver, so the size tells how often files were
    // handed over.
    std::vector<std::vector<std::string>> takes;
    std::vector<std::string> asked;
    FileDrop drop{[this](const URL& url) {
                      asked.push_back(url.string());
                      const std::string& text = url.string();
                      return text.size() > 4 && text.ends_with(".app");
                  },
                  [this](const std::vector<URL>& urls) { takes.push_back(paths(urls)); }};
};

} // namespace

TEST_F(FileDropTest, TheAcceptedFilesGoToTheOwnerOnceInDropOrder)
{
    // Set by hand first, so the last check shows that a drop with accepted files clears an earlier
    // refusal.
    drop.setRefused(true);
    drop.load({file("/A/a.app"), file("/A/b.txt"), file("/A/c.app"), file("/A/a.app")});
    ASSERT_EQ(takes.size(), 1u);
    // The repeated a.app stays in twice, since duplicates are not merged. The parentheses around
    // the braced list are needed because the preprocessor splits macro arguments at commas inside
    // braces.
    EXPECT_EQ(takes[0], (std::vector<std::string>{"file:///A/a.app", "file:///A/c.app", "file:///A/a.app"}));
    EXPECT_FALSE(drop.refused());
}

TEST_F(FileDropTest, ADropWithNothingAcceptedIsRefusedUntilTheNextDrop)
{
    int changes = 0;
    drop.onChange([&] { ++changes; });
    drop.load({file("/A/b.txt")});
    EXPECT_TRUE(takes.empty());
    EXPECT_TRUE(drop.refused());
    drop.setTargeted(true);
    drop.setTargeted(false);
    EXPECT_TRUE(drop.refused()) << "hovering does not clear the refusal";
    drop.load({});
    EXPECT_TRUE(takes.empty());
    EXPECT_FALSE(drop.refused());
    // One notice for each visible change: refused on, targeted on, targeted off, refused off.
    EXPECT_EQ(changes, 4);
}

TEST_F(FileDropTest, ADropThatYieldsNoURLTakesNothingAndRefusesNothing)
{
    // Neither provider yields a URL, so nothing was turned down and the refusal stays off, unlike
    // the .txt file in the test before.
    drop.load({std::make_shared<ReadyProvider>(std::nullopt), std::make_shared<ReadyProvider>("")});
    EXPECT_TRUE(takes.empty());
    EXPECT_FALSE(drop.refused());
}

TEST_F(FileDropTest, AFailingProviderCostsOnlyItsOwnFile)
{
    drop.load({file("/A/a.app"), std::make_shared<ReadyProvider>(std::nullopt), file("/A/c.app")});
    ASSERT_EQ(takes.size(), 1u);
    EXPECT_EQ(takes[0], (std::vector<std::string>{"file:///A/a.app", "file:///A/c.app"}));
}

TEST_F(FileDropTest, OnlyLocalFilesReachTheOwnersTest)
{
    drop.load({std::make_shared<ReadyProvider>("https://example.com/x.app"),
               std::make_shared<ReadyProvider>("file://elsewhere/Applications/y.app"),
               std::make_shared<ReadyProvider>("x.app"),
               std::make_shared<ReadyProvider>("file://localhost/Applications/z.app")});
    // The other three never get as far as the owner's test: a web scheme, a file URL naming
    // another host, and text without a scheme. The host localhost counts as this machine.
    EXPECT_EQ(asked, std::vector<std::string>{"file://localhost/Applications/z.app"});
    ASSERT_EQ(takes.size(), 1u);
    drop.load({std::make_shared<ReadyProvider>("https://example.com/x.app")});
    EXPECT_EQ(takes.size(), 1u);
    EXPECT_TRUE(drop.refused()) << "a web link is not a file the owner takes";
}

TEST_F(FileDropTest, EachItemIsAskedForOnlyWhenTheOneBeforeHasAnswered)
{
    auto first = std::make_shared<LateProvider>();
    auto second = std::make_shared<LateProvider>();
    drop.load({first, second});
    EXPECT_EQ(first->asked, 1);
    EXPECT_EQ(second->asked, 0);
    first->answer(std::string("file:///A/a.app"));
    // The first answer has already moved the reading on, so this repeat neither adds again.app nor
    // asks the second provider twice.
    first->answer(std::string("file:///A/again.app"));
    EXPECT_EQ(second->asked, 1);
    EXPECT_TRUE(takes.empty());
    // An answer without a file still ends the drop, and only then is the list collected so far
    // handed over.
    second->answer(std::nullopt);
    ASSERT_EQ(takes.size(), 1u);
    EXPECT_EQ(takes[0], std::vector<std::string>{"file:///A/a.app"}) << "a second answer is no second file";
}

TEST_F(FileDropTest, TwoDropsReadAtOnceEndEachWithItsOwnReceive)
{
    auto slow = std::make_shared<LateProvider>();
    drop.load({slow});
    // Starts and ends while the first drop still waits. The lists therefore arrive in the order
    // the drops finish, b.app before a.app, and neither drop cancels or joins the other.
    drop.load({file("/A/b.app")});
    slow->answer(std::string("file:///A/a.app"));
    EXPECT_EQ(takes, (std::vector<std::vector<std::string>>{{"file:///A/b.app"}, {"file:///A/a.app"}}));
}

TEST(FileDrop, AnAnswerAfterTheModelIsGoneIsDropped)
{
    int taken = 0;
    auto late = std::make_shared<LateProvider>();
    {
        FileDrop drop([](const URL&) { return true; }, [&](const std::vector<URL>&) { ++taken; });
        // The provider outlives the inner scope and still holds the callback, so the answer below
        // arrives when the model no longer exists.
        drop.load({late});
    }
    late->answer(std::string("file:///A/a.app"));
    EXPECT_EQ(taken, 0);
}

TEST(FileDrop, AThousandFilesAnsweredAtOnceAreReadInOrder)
{
    // These providers answer within the call itself, so a reader that asked for the next item from
    // inside each answer would nest one level deeper per file.
    std::vector<std::shared_ptr<ItemProvider>> many;
    for (int i = 0; i < 1000; ++i)
        many.push_back(file("/A/" + std::to_string(i) + ".app"));
    std::vector<URL> got;
    FileDrop drop([](const URL&) { return true; }, [&](const std::vector<URL>& urls) { got = urls; });
    drop.load(many);
    ASSERT_EQ(got.size(), 1000u);
    EXPECT_EQ(got.back().string(), "file:///A/999.app");
}

TEST(FileDrop, TheFrameLightsUpInTheAccentWhileADragHovers)
{
    const Accent accent;
    const FileDropSurfaceLook idle = fileDropSurfaceLook(accent, false);
    EXPECT_EQ(idle.fill, Color());
    EXPECT_EQ(idle.border, Ink::tertiary().opacity(0.5));
    EXPECT_EQ(idle.borderWidth, 1.5);
    const FileDropSurfaceLook hovered = fileDropSurfaceLook(accent, true);
    EXPECT_EQ(hovered.fill, accent.top.opacity(0.08));
    EXPECT_EQ(hovered.border, accent.top);
    EXPECT_EQ(hovered.borderWidth, 2);
    EXPECT_EQ(hovered.shape, Shape::roundedRectangle(24));
    EXPECT_EQ((std::pair{hovered.dash, hovered.gap}), (std::pair{6.0, 5.0}));
}
