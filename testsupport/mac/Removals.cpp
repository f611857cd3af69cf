/*
 * Makes the inputs of a removal by hand, without running a finder, and flattens a journal run into
 * texts. Matches from foundMatch go into approve, which takes them through a plan and a preview to
 * an approval.
 */
#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

namespace testsupport {

using namespace uninstall;

Match foundMatch(const FileSystem& fs, const ItemPath& path, Kind kind, Tier tier)
{
    Match match;
    match.path = path;
    match.kind = kind;
    match.tier = tier;
    match.rule = Rule::r1;
    match.reason = Reason::exactID("com.example.tool");
    const auto node = fs.node(path);
    EXPECT_TRUE(node) << "nothing at " << path.string();
    // The failed expectation above does not stop the function, so an empty node must not be read.
    if (node)
        match.node = *node;
    match.size = fs.size(path);
    return match;
}

AppIdentity plainApp(std::string_view path, std::string_view bundleID)
{
    AppIdentity app;
    app.path = ItemPath(path);
    app.bundleID = bundleID;
    // Cuts at the last dot: "My.Tool.app" gives "My.Tool". Without a dot, rfind gives npos and the
    // whole name stays.
    app.name = app.path.name().substr(0, app.path.name().rfind('.'));
    return app;
}

std::optional<Approval> approve(const std::vector<Match>& items, const Trash& trash, const Safety& safety,
                                const FileSystem& fs, std::vector<AppIdentity> apps)
{
    Plan plan(Purpose::uninstall, std::move(apps), items);
    // The callback agrees to every match, so no item is held back for want of consent.
    return Approval::of(
        Preview(std::move(plan), trash, safety, {.fs = &fs, .allowed = [](const Match&) { return true; }}));
}

std::vector<std::string> originals(const JournalRun& run)
{
    std::vector<std::string> paths;
    for (const auto& entry : run.entries)
        paths.push_back(entry.original.string());
    return paths;
}

std::vector<std::string> skips(const JournalRun& run)
{
    std::vector<std::string> texts;
    for (const auto& skip : run.skipped)
        texts.push_back(skip.path.string() + " " + std::string(rawValue(skip.why)));
    return texts;
}

} // namespace testsupport
