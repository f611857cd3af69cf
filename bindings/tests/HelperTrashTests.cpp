/*
 * Checks how a Trash that works through a helper turns each move into requests and reads the
 * answers. A path goes through the owner lookup, then either becomes a receipt to forget or is
 * looked up in the plan and sent as a trash request, with a stop sent first for a labelled launch
 * daemon. The fixture holds the owner, the plan and the queued replies, and records what was sent.
 * Tests set these up, call the Trash, then compare the requests and the resulting path or failure.
 * No real helper is involved, so items stay where they are.
 */
#include "bindings/helper/HelperTrash.h"
#include "platform/plist/Plist.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace uninstall;
namespace fs = std::filesystem;

namespace {

constexpr const char* trashApp = "com.example.app";

/// A helper Trash whose helper is a script: every request is recorded and answered from a queue.
struct HelperTrashFixture : ::testing::Test {
    testsupport::TempFolder temp;
    // Handed to trash when that is built, so it has to be declared above it. A record directly in
    // this folder is treated as a receipt.
    ItemPath receipts{(temp / "var/db/receipts").string()};
    std::vector<HelperRequest> sent;
    std::vector<HelperReply> replies;
    std::map<ItemPath, Node> plan;
    // The app that an item is said to belong to, whatever its path. Emptying it makes every item
    // ownerless.
    std::optional<std::string> owner = trashApp;

    HelperTrash trash{
        [this](const ItemPath&) { return owner; },
        [this](const ItemPath& path) -> std::optional<Node> {
            // A path missing from the plan gives no node, which the Trash reports as "not in the
            // plan" without asking the helper.
            const auto found = plan.find(path);
            return found == plan.end() ? std::nullopt : std::optional(found->second);
        },
        receipts,
        [this](const HelperRequest& request) {
            sent.push_back(request);
            // With the queue empty the helper answers without a refusal. That is success for a
            // stop or a forgotten receipt, but not for a move, which also needs the new path.
            if (replies.empty())
                return HelperReply{};
            // Copied before the erase, which destroys the element that front refers to.
            auto reply = replies.front();
            replies.erase(replies.begin());
            return reply;
        },
    };

    // Enters an item in the plan without creating it on disk. The 120 and 77 come back as bytes
    // and fileID in the request, the date as modified.
    ItemPath planned(std::string_view below)
    {
        const ItemPath path((temp / below).string());
        plan[path] = Node{path, Node::Kind::file, 120, 77, platform::Date{1'700'000'000.5}, {}, 0, 0644, 1};
        return path;
    }

    // Unlike other planned items this one is really written, because the Trash reads the label
    // from the list's contents.
    ItemPath daemon(std::optional<std::string> label)
    {
        const ItemPath path = planned("Library/LaunchDaemons/com.example.app.daemon.plist");
        fs::create_directories(fs::path(path.string()).parent_path());
        platform::PlistDictionary values{{"Program", "/usr/local/bin/daemon"}};
        if (label)
            values["Label"] = *label;
        const auto bytes = platform::plist::xml(platform::PlistValue(values));
        std::ofstream(path.string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        return path;
    }

    static HelperReply refusal(HelperRefusal why, std::optional<std::string> detail = {})
    {
        return {.refusal = why, .detail = std::move(detail)};
    }

    static HelperReply trashedAt(std::string path) { return {.trashed = std::move(path)}; }

    // Empty for a success and also for an error of another kind, so comparing it with refused
    // fails in both cases.
    std::optional<HelperTrash::Failure> failureOf(const platform::Result<ItemPath>& result) const
    {
        return result ? std::nullopt : HelperTrash::Failure::of(result.error());
    }
};

HelperTrash::Failure refused(std::string text) { return HelperTrash::Failure::refused(std::move(text)); }

} // namespace

TEST_F(HelperTrashFixture, AnItemOfNoAppSendsNothing)
{
    owner.reset();
    const ItemPath item = planned("Library/Caches/com.example.app");
    EXPECT_EQ(failureOf(trash.move(item)), refused("no app"));
    EXPECT_TRUE(sent.empty());
    // canTrash says yes even for an item whose move was just refused for want of an app, so its
    // answer does not promise that a move succeeds.
    EXPECT_TRUE(trash.canTrash(item));
}

TEST_F(HelperTrashFixture, AnItemMovesAsThePlanSawIt)
{
    const ItemPath item = planned("Library/Caches/com.example.app");
    // The helper may pick another name, so the result has to be the path it reports and not one
    // worked out from the item.
    replies = {trashedAt("/Users/me/.Trash/com.example.app 2")};
    const auto moved = trash.move(item);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved.value(), ItemPath("/Users/me/.Trash/com.example.app 2"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (HelperRequest{.verb = HelperVerb::trash,
                                      .bundleID = trashApp,
                                      .path = item.string(),
                                      .fileID = 77,
                                      .bytes = 120,
                                      .modified = 1'700'000'000.5}));

    replies = {refusal(HelperRefusal::changed)};
    EXPECT_EQ(failureOf(trash.move(item)), refused("changed"));
    // Neither a refusal nor a new path: the move can't be called done, so it fails with an empty
    // text.
    replies = {HelperReply{}};
    EXPECT_EQ(failureOf(trash.move(item)), refused(""));
    // For a move the failure carries just the refusal's name and the helper's detail is dropped; a
    // failed stop does pass it on.
    replies = {refusal(HelperRefusal::failed, "Invalid cross-device link")};
    EXPECT_EQ(failureOf(trash.move(item)), refused("failed"));

    sent.clear();
    EXPECT_EQ(failureOf(trash.move(ItemPath((temp / "Library/Caches/unplanned").string()))),
              refused("not in the plan"));
    EXPECT_TRUE(sent.empty());
}

TEST_F(HelperTrashFixture, AReceiptIsForgottenByItsIdentifier)
{
    // The record is not in the plan, yet it succeeds: a receipt is forgotten by the name left
    // without ".plist", here com.example.app.pkg. As nothing moves to the Trash, the result is the
    // record's own path.
    const ItemPath record = receipts.appending("com.example.app.pkg.plist");
    const auto forgotten = trash.move(record);
    ASSERT_TRUE(forgotten);
    EXPECT_EQ(forgotten.value(), record);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (HelperRequest{
                           .verb = HelperVerb::forgetReceipt, .bundleID = trashApp, .receipt = "com.example.app.pkg"}));

    replies = {refusal(HelperRefusal::noMatch)};
    EXPECT_EQ(failureOf(trash.move(record)), refused("noMatch"));

    // Only a receipt's record names a receipt; its bill of materials is moved like any item.
    sent.clear();
    const ItemPath bom = planned("var/db/receipts/com.example.app.pkg.bom");
    replies = {trashedAt("/Users/me/.Trash/com.example.app.pkg.bom")};
    ASSERT_TRUE(trash.move(bom));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].verb, HelperVerb::trash);
    EXPECT_EQ(sent[0].path, bom.string());
}

TEST_F(HelperTrashFixture, ALaunchDaemonIsStoppedBeforeItsListGoes)
{
    const ItemPath list = daemon("com.example.app.daemon");
    // Replies are used up in order, so the first answers the stop and the second the move.
    replies = {HelperReply{}, trashedAt("/Users/me/.Trash/com.example.app.daemon.plist")};
    ASSERT_TRUE(trash.move(list));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (HelperRequest{
                           .verb = HelperVerb::stopService, .bundleID = trashApp, .label = "com.example.app.daemon"}));
    EXPECT_EQ(sent[1].verb, HelperVerb::trash);

    sent.clear();
    // The failure names the label and then the helper's detail, or the refusal's name where there
    // is no detail, as in the next case.
    replies = {refusal(HelperRefusal::failed, "launchctl 3")};
    EXPECT_EQ(failureOf(trash.move(list)), refused("could not stop com.example.app.daemon: launchctl 3"));
    replies = {refusal(HelperRefusal::noMatch)};
    EXPECT_EQ(failureOf(trash.move(list)), refused("could not stop com.example.app.daemon: noMatch"));
    // A refused stop sends no move.
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_TRUE(fs::exists(list.string()));
}

TEST_F(HelperTrashFixture, ADaemonListWithoutALabelMovesWithoutAStop)
{
    const ItemPath list = daemon(std::nullopt);
    replies = {trashedAt("/Users/me/.Trash/x")};
    ASSERT_TRUE(trash.move(list));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].verb, HelperVerb::trash);

    // Unreadable contents count like a missing label: there is nothing to stop, and the list is
    // still moved with a single request.
    std::ofstream(list.string()) << "not a property list";
    sent.clear();
    replies = {trashedAt("/Users/me/.Trash/x")};
    ASSERT_TRUE(trash.move(list));
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(HelperTrashFixture, NothingIsPutBackAndBatchesAnswerEachItem)
{
    const ItemPath item = planned("Library/Caches/com.example.app");
    const auto back = trash.putBack(ItemPath("/Users/me/.Trash/x"), item);
    ASSERT_FALSE(back);
    EXPECT_EQ(HelperTrash::Failure::of(back.error()), HelperTrash::Failure::putBackInFinder());
    // One answer for each pair, though nothing is attempted for either.
    const auto all = trash.putBackAll({{ItemPath("/a"), ItemPath("/b")}, {ItemPath("/c"), ItemPath("/d")}});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(all[0]);
    EXPECT_FALSE(all[1]);

    replies = {trashedAt("/Users/me/.Trash/one")};
    // Results keep the order of the items. The unplanned one fails on its own, without using a
    // reply or undoing the move before it.
    const auto moved = trash.moveAll({item, ItemPath((temp / "unplanned").string())});
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].value(), ItemPath("/Users/me/.Trash/one"));
    EXPECT_EQ(failureOf(moved[1]), refused("not in the plan"));

    // Other errors are not this Trash's failures.
    EXPECT_EQ(HelperTrash::Failure::of(platform::FileError::fileExists()), std::nullopt);
}
