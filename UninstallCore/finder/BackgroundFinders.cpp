// The finders of what keeps an app running in the background: launchd jobs, privileged helper
// tools, kernel extensions, and the login items and extensions inside the bundle.

#include "UninstallCore/finder/Matcher.h"

#include "UninstallCore/identifiers/IDRules.h"

#include <algorithm>
#include <unordered_set>

namespace uninstall {

namespace {

using platform::PlistDictionary;
namespace plist = platform::plist;

/// A list of texts, or nothing when the value is anything else (a list holding another type included).
std::optional<std::vector<std::string>> texts(const platform::PlistValue& value)
{
    const auto* list = value.array();
    if (!list)
        return std::nullopt;
    std::vector<std::string> result;
    for (const auto& item : *list) {
        const auto* text = item.string();
        if (!text)
            return std::nullopt;
        result.push_back(*text);
    }
    // An empty list gives an empty vector, not nothing, so callers that want a first item must
    // test for both.
    return result;
}

/// "AssociatedBundleIdentifiers": a list of texts, or one text.
std::vector<std::string> associatedIDs(const PlistDictionary& job)
{
    const auto found = job.find("AssociatedBundleIdentifiers");
    if (found == job.end())
        return {};
    if (const auto* one = found->second.string())
        return {*one};
    // One item that is not text voids the whole list: the job then counts as associated with no
    // app, neither this one nor a sharer.
    return texts(found->second).value_or(std::vector<std::string>{});
}

} // namespace

// Gives nothing when Contents/Info.plist cannot be read or holds no identifier text; there is no
// fallback to the bundle's file name.
std::optional<std::string> Matcher::Builder::bundleIdentifier(const FileSystem& fs, const ItemPath& bundle)
{
    const auto info = fs.plist(bundle.appending("Contents/Info.plist"));
    if (!info)
        return std::nullopt;
    const auto* id = plist::string(*info, "CFBundleIdentifier");
    return id ? std::optional<std::string>(*id) : std::nullopt;
}

// "Program" wins, and the first of "ProgramArguments" is used when it gives no text. With Program
// "/opt/a" and arguments ["b", "-d"] the result is "/opt/a"; without Program it is "b". An
// argument list that is empty or holds another type gives nothing.
std::optional<std::string> Matcher::Builder::jobProgram(const PlistDictionary& job)
{
    if (const auto* program = plist::string(job, "Program"))
        return *program;
    if (const auto found = job.find("ProgramArguments"); found != job.end())
        if (auto arguments = texts(found->second); arguments && !arguments->empty())
            return std::move(arguments->front());
    return std::nullopt;
}

// Decides two things for each property list in the folder. First, whether the job is the app's: by
// its label, then its program, then its associated identifiers, the first hit giving the reason.
// Second, whether an associated app stays installed, which turns the match from certain to kept.
// Jobs with no reason are skipped before sharers are looked up.
void Matcher::Builder::launchJobs(const ItemPath& root, std::string_view folder, Kind kind)
{
    const ItemPath jobs = root.appending(folder);
    if (!check(jobs))
        return;
    // Only what earlier steps found counts as the app's: the jobs of this folder may not vouch for
    // each other.
    const auto certain = certainPaths();

    for (const Node& child : fs_->children(jobs)) {
        if (child.kind != Node::Kind::file || !child.path.name().ends_with(".plist"))
            continue;
        const auto job = fs_->plist(child.path);
        if (!job)
            continue;
        // The label is passed on as read; it is checked where launchctl is called with it.
        const auto* labelText = plist::string(*job, "Label");
        const std::string label = labelText ? *labelText : std::string();
        // From here on empty text stands for a missing label or program, so both are tested for
        // emptiness before use.
        const std::string program = jobProgram(*job).value_or(std::string());
        const auto associated = associatedIDs(*job);

        std::optional<Reason> reason;
        // The identifier rule serves as a yes or no here: a label that matches through a nested or
        // longer identifier is still recorded under r14 with the label as its reason.
        if (!label.empty() && identifierRule(label)) {
            reason = Reason::launchLabel(label);
        } else if (!program.empty() && runsFromApp(ItemPath(program), certain)) {
            reason = Reason::programInside();
        }
        // Weaker than the label test: an associated identifier has to equal the app's own once
        // folded, so a nested or longer one does not count.
        if (!reason && std::any_of(associated.begin(), associated.end(),
                                   [&](const std::string& id) { return IDRules::folded(id) == ownID_; }))
            reason = Reason::associatedID();
        if (!reason)
            continue;

        // Sharers are collected whatever the reason was. A job whose label matches the app is
        // still kept when it also names an app that stays. The list may name the app being removed
        // too, so this relies on staysInstalled being false for it.
        std::vector<const AppIdentity*> sharers;
        for (const auto& id : associated)
            for (const AppIdentity* other : matcher_.installed().appsWithID(id))
                if (staysInstalled(*other))
                    sharers.push_back(other);
        // A missing label is passed on as nothing rather than as empty text, so that later steps
        // do not take it for a real label.
        std::optional<std::string> jobLabel = label.empty() ? std::nullopt : std::optional<std::string>(label);
        if (sharers.empty()) {
            add(child.path, kind, Tier::certain, Rule::r14, std::move(*reason), std::move(jobLabel));
            continue;
        }
        // The reason found above is dropped here, because a kept match explains itself by the
        // names of the sharers.
        add(child.path, kind, Tier::kept, Rule::r14, Reason::sharedGroup(sharerNames(sharers)), std::move(jobLabel));
    }
}

// Run this after the launch daemons have been matched: it reads their programs from matches_. Run
// earlier, it would find just the tools whose own names match the app.
void Matcher::Builder::privilegedTools(const ItemPath& root)
{
    const ItemPath tools = root.appending("PrivilegedHelperTools");
    if (!check(tools))
        return;
    // The programs of the daemons matched so far, taken exactly as written.
    std::unordered_set<ItemPath> programs;
    // A match does not carry its job's program, so the property list is read again; a daemon whose
    // list no longer reads or names no program adds nothing.
    for (const auto& [path, match] : matches_)
        if (match.kind == Kind::launchDaemon)
            if (const auto job = fs_->plist(path))
                if (auto program = jobProgram(*job))
                    programs.insert(ItemPath(*program));

    for (const Node& child : fs_->children(tools)) {
        // The name is tried first, so a tool that passes both tests carries the identifier's rule
        // and reason. The program set catches tools whose names say nothing of the app, and needs
        // the daemon to give the same path as this listing.
        if (auto match = identifierRule(child.path.name()))
            add(child.path, Kind::helperTool, Tier::certain, match->rule, std::move(match->reason));
        else if (programs.contains(child.path))
            add(child.path, Kind::helperTool, Tier::certain, Rule::r14, Reason::programInside());
    }
}

// Matches by the identifier inside each .kext folder, not by its file name, so an extension
// without a readable identifier is passed over even if its name resembles the app's.
void Matcher::Builder::kernelExtensions(const ItemPath& root)
{
    const ItemPath extensions = root.appending("Extensions");
    if (!check(extensions))
        return;
    for (const Node& child : fs_->children(extensions)) {
        if (!child.isFolder() || !child.path.name().ends_with(".kext"))
            continue;
        const auto id = bundleIdentifier(*fs_, child.path);
        if (!id)
            continue;
        if (auto match = identifierRule(*id))
            add(child.path, Kind::kernelExtension, Tier::certain, match->rule, std::move(match->reason));
    }
}

// Records login items, Safari extensions and system extensions found in the bundle, all at the
// info tier under Rule::bundle, unlike the certain and kept matches of the other finders here.
void Matcher::Builder::insideBundle()
{
    // Listed directly: the bundle's own folders are not the search's places, so nothing here is
    // recorded as unreadable.
    const ItemPath contents = app_.path.appending("Contents");
    for (const Node& child : fs_->children(contents.appending("Library/LoginItems")))
        if (child.isFolder())
            add(child.path, Kind::loginItem, Tier::info, Rule::bundle, Reason::declaredInside(child.path.name()));

    for (const Node& child : fs_->children(contents.appending("PlugIns"))) {
        if (!child.path.name().ends_with(".appex"))
            continue;
        const auto info = fs_->plist(child.path.appending("Contents/Info.plist"));
        if (!info)
            continue;
        // The file name does not tell what an extension extends, so its declared extension point
        // decides. The prefix takes in com.apple.Safari.web-extension as well as
        // com.apple.Safari.content-blocker; an .appex for another host is left out.
        const auto* extension = plist::dictionary(*info, "NSExtension");
        const auto* point = extension ? plist::string(*extension, "NSExtensionPointIdentifier") : nullptr;
        if (point && point->starts_with("com.apple.Safari"))
            add(child.path, Kind::browserExtension, Tier::info, Rule::bundle, Reason::safariExtension());
    }

    for (const Node& child : fs_->children(contents.appending("Library/SystemExtensions")))
        if (child.isFolder())
            add(child.path, Kind::systemExtension, Tier::info, Rule::bundle, Reason::systemExtension());
}

} // namespace uninstall
