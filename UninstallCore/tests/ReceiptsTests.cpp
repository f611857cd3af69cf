/*
 * Checks receipts from their records on disk to the paths they list. A fixture tree holds property
 * lists and file lists, FixtureReceipts reads them into Receipt values, Receipt::paths() resolves
 * the entries against the prefix, and ReceiptLists turns the receipts into ordered lists and sets.
 * The receipts for the first two steps are built by hand, so a failure there points at resolving,
 * coding or ordering and not at reading.
 */
#include "UninstallCore/receipts/FixtureReceipts.h"
#include "UninstallCore/receipts/ReceiptLists.h"
#include "platform/json/JSON.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/PathTexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>

using namespace uninstall;
using platform::JSON;
namespace json = platform::json;
using testsupport::texts;

namespace {

// Fixes the identifier and version and leaves the record's path empty, so a test varies just the
// prefix and the entries.
Receipt receipt(std::string_view prefix, std::vector<std::string> files)
{
    return Receipt{"com.example.pkg", "1.0", ItemPath(prefix), std::move(files), std::nullopt};
}

} // namespace

// Dots are resolved on the text alone, with no file system at hand. Climbing stops at the root:
// "/opt" with "../../../x" has one folder to leave and two steps to spare, and gives "/x". An
// entry of "." stands for the prefix itself.
TEST(Receipt, ListedItemsLieBelowThePrefixWithDotsResolved)
{
    const struct {
        const char* prefix;
        const char* entry;
        const char* path;
    } cases[] = {
        {"/", "./usr/local/bin/tool", "/usr/local/bin/tool"},
        {"/", ".", "/"},
        {"/", "Library", "/Library"},
        {"/opt", "a/../b", "/opt/b"},
        {"/opt", "../../../x", "/x"},
        {"/Applications", "Tool.app/Contents", "/Applications/Tool.app/Contents"},
        {"/fixture", "./Library/Application Support/Tool", "/fixture/Library/Application Support/Tool"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(receipt(c.prefix, {c.entry}).paths(), std::vector{ItemPath(c.path)}) << c.prefix << " + " << c.entry;
}

TEST(Receipt, CodesThePathOnlyWhenKnown)
{
    Receipt withoutPath = receipt("/", {"a", "b/c"});
    const JSON coded = json::encode(withoutPath);
    // A path that isn't known leaves no "path" key at all, rather than a null.
    EXPECT_EQ(coded, JSON::parse(R"({"id":"com.example.pkg","version":"1.0","prefix":"/","files":["a","b/c"]})"));
    EXPECT_EQ(json::decode<Receipt>(coded), withoutPath);

    Receipt withPath = withoutPath;
    withPath.path = ItemPath("/var/db/receipts/com.example.pkg.plist");
    // The record's path counts in equality, so two receipts with the same contents but different
    // records differ.
    EXPECT_NE(withPath, withoutPath);
    EXPECT_EQ(json::decode<Receipt>(json::encode(withPath)), withPath);
    EXPECT_EQ(std::hash<Receipt>{}(json::decode<Receipt>(json::encode(withPath))), std::hash<Receipt>{}(withPath));

    // These four keys are required, and decoding throws when one is gone. Only "path" may be
    // absent, as the round trip above shows.
    for (const char* key : {"id", "version", "prefix", "files"}) {
        JSON missing = coded;
        missing.erase(key);
        EXPECT_THROW(json::decode<Receipt>(missing), platform::DecodingError) << key;
    }
}

TEST(ReceiptLists, OrdersPathsShallowFirstKeepingTheReceiptOrderWithinADepth)
{
    // "/a" and "/g" have depth one, "/b/c" two and "/d/e/f" three. The sort must be stable: "a"
    // came before "g" in the receipt and stays there. The second "a" is kept in the ordered list
    // but falls together with the first in the set, so the sizes are five and four.
    const ReceiptLists lists({receipt("/", {"b/c", "a", "d/e/f", "g", "a"}), receipt("/opt", {})});
    const auto& built = lists.lists();
    ASSERT_EQ(built.size(), 2u);
    // Compares addresses: a built list refers to the receipt held by ReceiptLists and not to a
    // copy.
    EXPECT_EQ(&built[0].receipt, &lists.receipts()[0]);
    EXPECT_EQ(texts(built[0].list.shallowFirst), (std::vector<std::string>{"/a", "/g", "/a", "/b/c", "/d/e/f"}));
    EXPECT_EQ(built[0].list.set,
              (std::unordered_set<ItemPath>{ItemPath("/a"), ItemPath("/g"), ItemPath("/b/c"), ItemPath("/d/e/f")}));
    // A receipt without files still gets its empty list, which keeps the lists in step with the
    // receipts by index.
    EXPECT_TRUE(built[1].list.set.empty());
    EXPECT_TRUE(built[1].list.shallowFirst.empty());
}

TEST(ReceiptLists, BuildsOnceForAllThreads)
{
    std::vector<std::string> files;
    for (int i = 0; i < 2000; ++i)
        files.push_back("folder/" + std::to_string(i));
    // Nothing asks for lists() before the threads start, so the first build falls to them.
    const ReceiptLists lists({receipt("/", files), receipt("/", {"x"})});

    // A list built again would hold its paths in new storage, allocated while the old one was alive.
    const auto firstPath = [&] { return &lists.lists()[0].list.shallowFirst.front(); };
    // Sized before the threads start: each writes its own slot, so no lock is needed and the
    // storage can't move under them. The slots are read only after the joins.
    std::vector<const ItemPath*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = firstPath(); });
    for (auto& thread : threads)
        thread.join();
    seen.push_back(firstPath());
    EXPECT_EQ(std::set<const ItemPath*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(lists.lists()[0].list.shallowFirst.size(), 2000u);
    EXPECT_EQ(lists.lists()[1].list.shallowFirst, std::vector{ItemPath("/x")});
}

TEST(FixtureReceipts, ReadsRecordsAndFileListsOfAFixtureTree)
{
    testsupport::FixtureMac mac("/fixture");
    // The empty entry is dropped on reading, while "." is kept as the prefix folder.
    const ItemPath tool =
        mac.receipt("com.example.tool", std::vector<std::string>{".", "./Library", "", "./Library/Tool"});
    // The prefix "/Applications/" is placed below the fixture's root and loses its trailing slash.
    const ItemPath app = mac.receipt("com.example.app", std::vector<std::string>{"Example.app", "Example.app/Contents"},
                                     "/Applications/", "2.5");
    // Without a file list the record still counts as a receipt, with no files.
    const ItemPath bare = mac.receipt("com.example.bare", std::nullopt);

    const auto receipts = mac.receipts();
    ASSERT_EQ(receipts.size(), 3u);
    // In listing order: app, bare, tool.
    EXPECT_EQ(receipts[0], (Receipt{"com.example.app",
                                    "2.5",
                                    ItemPath("/fixture/Applications"),
                                    {"Example.app", "Example.app/Contents"},
                                    app}));
    EXPECT_EQ(receipts[1], (Receipt{"com.example.bare", "1.0", ItemPath("/fixture"), {}, bare}));
    EXPECT_EQ(receipts[2],
              (Receipt{"com.example.tool", "1.0", ItemPath("/fixture"), {".", "./Library", "./Library/Tool"}, tool}));
    EXPECT_EQ(receipts[2].paths(),
              (std::vector{ItemPath("/fixture"), ItemPath("/fixture/Library"), ItemPath("/fixture/Library/Tool")}));

    // The system's own folder starts its prefixes at "/".
    const FixtureReceipts system{mac.fs(), ItemPath("/var/db/receipts")};
    // Added after the reader was made, so load() has to look at the folder when it is called. The
    // record names no prefix, which leaves the root.
    mac.fs()->addPlist("/var/db/receipts/com.example.live.plist", {{"PackageIdentifier", "com.example.live"}});
    EXPECT_EQ(system.load().at(0).prefix, ItemPath("/"));
}

TEST(FixtureReceipts, SkipsWhatIsNotAReceiptRecord)
{
    testsupport::FixtureMac mac;
    const ItemPath folder = mac.roots().receipts;
    mac.fs()->addPlist(folder.appending("noid.plist").string(), {{"PackageVersion", "1"}});
    mac.fs()->addPlist(folder.appending("number.plist").string(), {{"PackageIdentifier", 7}});
    // This identifier is a proper string, so the capital extension alone keeps the record out.
    mac.fs()->addPlist(folder.appending("com.example.upper.PLIST").string(), {{"PackageIdentifier", "x.y.z"}});
    mac.fs()->addFile(folder.appending("broken.plist").string(), "not a property list");
    // Only the identifier is essential. A version or prefix of the wrong type falls back to "" and
    // "/" instead of costing the whole record.
    mac.fs()->addPlist(folder.appending("odd.plist").string(),
                       {{"PackageIdentifier", "com.example.odd"}, {"PackageVersion", 3}, {"InstallPrefixPath", false}});
    // Bad UTF-8 is replaced, not dropped.
    mac.fs()->addFile(folder.appending("com.example.odd.files"), platform::Bytes{'a', 0xFF, '\n', 'b'});

    const auto receipts = mac.receipts();
    ASSERT_EQ(receipts.size(), 1u);
    EXPECT_EQ(receipts[0].id, "com.example.odd");
    EXPECT_EQ(receipts[0].version, "");
    EXPECT_EQ(receipts[0].prefix, ItemPath("/"));
    EXPECT_EQ(receipts[0].files, (std::vector<std::string>{"a\xEF\xBF\xBD", "b"}));
}

TEST(FixtureReceipts, AnIdentifierThatIsNoPlainNameReadsNoFileList)
{
    testsupport::FixtureMac mac;
    const ItemPath folder = mac.roots().receipts;
    // Lists that such identifiers would reach if they were read.
    mac.fs()->addFile(folder.appending("sub/list.files").string(), "Library/Secret\n");
    // The list's name is the identifier with ".files" after it: "." gives "..files", ".." gives
    // "...files" and an empty identifier gives ".files".
    mac.fs()->addFile(folder.appending("..files").string(), "Library/Secret\n");
    mac.fs()->addFile(folder.appending("...files").string(), "Library/Secret\n");
    mac.fs()->addFile(folder.appending(".files").string(), "Library/Secret\n");
    for (const char* id : {"sub/list", ".", "..", "", "../../../../etc/x"}) {
        // The identifier's length makes a distinct record name for each case: r8, r1, r2, r0 and
        // r17.
        const ItemPath record = folder.appending(std::string("r") + std::to_string(std::strlen(id)) + ".plist");
        mac.fs()->addPlist(record.string(), {{"PackageIdentifier", std::string(id)}});
        const auto read = FixtureReceipts{mac.fs(), folder}.read(*mac.fs()->node(record));
        // The record is still accepted with its identifier unchanged; just the file list stays
        // empty.
        ASSERT_TRUE(read) << id;
        EXPECT_EQ(read->id, id);
        EXPECT_TRUE(read->files.empty()) << id;
        EXPECT_EQ(read->path, record);
    }
    EXPECT_TRUE(FixtureReceipts::namesListInside("com.example.pkg"));
    // Leading dots alone don't rule a name out, only a name that isn't a plain one.
    EXPECT_TRUE(FixtureReceipts::namesListInside("..pkg"));
}
