/*
 * Checks two layers that stand between a search and the disk: Listings, which remembers what a
 * folder held when first asked, and Cutoff, which stops answering once a test function says it is
 * late. A counting file system sits beneath them, over one held in memory, so the counts show
 * which questions got through and which were answered from memory. The order of steps matters,
 * since files are added between two equal questions to tell a remembered answer from a new one.
 */
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/finder/Cutoff.h"
#include "UninstallCore/finder/Listings.h"
#include "testsupport/mac/CountingFileSystem.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace uninstall;
using platform::Date;
using testsupport::CountingFileSystem;

namespace {

// A fixed moment instead of the clock, so each run starts from the same file system.
const Date listingsNow = Date::fromReferenceDate(700'000'000);

int listingsOf(const CountingFileSystem& counting, const ItemPath& folder)
{
    return counting.count(CountingFileSystem::Operation::children, folder);
}

} // namespace

TEST(Listings, ListsEachFolderOnce)
{
    auto memory = std::make_shared<MemoryFileSystem>(listingsNow);
    memory->addFile("/Library/Caches/a", "1");
    memory->addFolder("/Library/Empty");
    auto counting = std::make_shared<CountingFileSystem>(memory);
    Listings listings(counting);

    const ItemPath caches("/Library/Caches");
    EXPECT_EQ(listings.children(caches).size(), 1u);
    memory->addFile("/Library/Caches/b", "2");
    EXPECT_EQ(listings.children(caches).size(), 1u) << "a change after the first listing is not seen";
    EXPECT_EQ(listingsOf(*counting, caches), 1);

    // An empty result is remembered like any other. If it were taken for "not asked yet", the
    // second question would reach the file system and the counts below would be 2.
    const ItemPath empty("/Library/Empty"), missing("/Library/Missing");
    EXPECT_TRUE(listings.children(empty).empty());
    EXPECT_TRUE(listings.children(empty).empty());
    EXPECT_TRUE(listings.children(missing).empty());
    EXPECT_TRUE(listings.children(missing).empty());
    EXPECT_EQ(listingsOf(*counting, empty), 1);
    EXPECT_EQ(listingsOf(*counting, missing), 1);

    // Names and kinds are a listing too, remembered as first seen.
    EXPECT_EQ(listings.entries(caches)->size(), 2u);
    memory->addFile("/Library/Caches/c", "3");
    EXPECT_EQ(listings.entries(caches)->size(), 2u);
    EXPECT_FALSE(listings.entries(missing));
    // The folder exists from here on, but the earlier failure is remembered, so the answer does
    // not change.
    memory->addFolder("/Library/Missing");
    EXPECT_FALSE(listings.entries(missing));
    // One listing came from children() and one from entries(). The two are remembered apart, which
    // is why entries() saw both a and b while children() kept answering with one.
    EXPECT_EQ(listingsOf(*counting, caches), 2);
    EXPECT_EQ(listingsOf(*counting, missing), 1) << "a folder the base cannot list is not listed";
    EXPECT_EQ(listings.sharedEntries(caches), listings.sharedEntries(caches)) << "the kept listing itself";
    EXPECT_EQ(*listings.sharedEntries(caches), *listings.entries(caches));
    EXPECT_FALSE(listings.sharedEntries(missing));
    EXPECT_EQ(listingsOf(*counting, caches), 2);

    // Nodes and sizes are not remembered.
    EXPECT_TRUE(listings.node(ItemPath("/Library/Caches/b")));
    // The file holds a single byte, so the size is the space it takes up and not its length.
    EXPECT_EQ(listings.size(ItemPath("/Library/Caches/b")), 4096);
}

TEST(Cutoff, AnswersNothingOnceLate)
{
    auto memory = std::make_shared<MemoryFileSystem>(listingsNow);
    memory->addFile("/Library/Caches/a", "hello");
    memory->addLink("/Library/link", "Caches/a");
    memory->markNetwork(ItemPath("/Library"));
    auto counting = std::make_shared<CountingFileSystem>(memory);
    auto listings = std::make_shared<Listings>(counting);
    // The lambda holds both variables by reference, so the test can switch to late and count the
    // questions from outside. They are declared ahead of the cutoff and so outlive it.
    std::atomic<bool> late = false;
    std::atomic<int> asked = 0;
    Cutoff cutoff(listings, [&] {
        ++asked;
        return late.load();
    });

    const ItemPath caches("/Library/Caches"), file("/Library/Caches/a"), link("/Library/link");
    // Listing the folder while there is still time puts it in the cache, which gives the empty
    // answer after the switch its meaning.
    EXPECT_EQ(cutoff.children(caches).size(), 1u);
    EXPECT_TRUE(cutoff.node(file));
    EXPECT_TRUE(cutoff.canList(caches));
    EXPECT_EQ(cutoff.size(file), 4096);
    EXPECT_TRUE(cutoff.read(file, 10));
    EXPECT_TRUE(cutoff.linkTarget(link));
    EXPECT_TRUE(cutoff.isNetwork(file));

    // From here on the answer is the empty value of each type: an empty list, nothing, false or 0.
    late = true;
    EXPECT_TRUE(cutoff.children(caches).empty()) << "cached folders answer empty too";
    EXPECT_FALSE(cutoff.entries(caches));
    EXPECT_FALSE(cutoff.sharedEntries(caches));
    EXPECT_FALSE(cutoff.node(file));
    EXPECT_FALSE(cutoff.canList(caches));
    EXPECT_EQ(cutoff.size(file), 0);
    EXPECT_FALSE(cutoff.read(file, 10));
    EXPECT_FALSE(cutoff.linkTarget(link));
    const int before = asked;
    EXPECT_TRUE(cutoff.isNetwork(file)) << "still from the base";
    EXPECT_EQ(asked, before) << "isNetwork does not ask the test";

    // Nothing new entered the cache after the test fired.
    EXPECT_TRUE(cutoff.children(ItemPath("/Library")).empty());
    // This folder was not listed before the switch, so 0 shows that the late question stopped
    // above the file system. The other folder stays at the one listing made in time.
    EXPECT_EQ(listingsOf(*counting, ItemPath("/Library")), 0);
    EXPECT_EQ(listingsOf(*counting, caches), 1);
}
