/*
 * Decides which launchd property lists in one Library folder belong to the app. Each job is read
 * for its label, program and associated identifiers, and these are tried in that order until one
 * gives a reason. The associated identifiers are then used a second time, to find other apps that
 * stay installed and turn the match from certain into kept. Results go into the shared builder, so
 * the outcome also depends on what was added to it before the call.
 */
#include "UninstallCore/finder/LaunchJobs.h"

#include "UninstallCore/identifiers/IDRules.h"

#include <algorithm>

namespace uninstall::finders {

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
        // One item that is no text voids the whole list, so callers never work with a partial one.
        if (!text)
            return std::nullopt;
        result.push_back(*text);
    }
    return result;
}

/// "AssociatedBundleIdentifiers": a list of texts, or one text.
std::vector<std::string> associatedIDs(const PlistDictionary& job)
{
    const auto found = job.find("AssociatedBundleIdentifiers");
    if (found == job.end())
        return {};
    // The single text is tried first because `texts` answers nothing for a value that is no list.
    if (const auto* one = found->second.string())
        return {*one};
    return texts(found->second).value_or(std::vector<std::string>{});
}

} // namespace

std::optional<std::string> jobProgram(const platform::PlistDictionary& job)
{
    if (const auto* program = plist::string(job, "Program"))
        return *program;
    // An empty argument list, or one with an item that is no text, falls through to no program.
    if (const auto found = job.find("ProgramArguments"); found != job.end())
        if (auto arguments = texts(found->second); arguments && !arguments->empty())
            return std::move(arguments->front());
    return std::nullopt;
}

void launchJobs(Matcher::Builder& builder, const ItemPath& root, LibraryPlace folder, Kind kind)
{
    const ItemPath jobs = placeIn(root, folder);
    if (!builder.check(jobs))
        return;
    // Only what earlier steps found counts as the app's: the jobs of this folder may not vouch for
    // each other.
    const auto certain = builder.certainPaths();

    for (const auto& child : builder.listed(jobs)) {
        if (child.kind != Node::Kind::file || !child.path.name().ends_with(".plist"))
            continue;
        const auto job = builder.fs().plist(child.path);
        if (!job)
            continue;
        // The label is passed on as read; it is checked where launchctl is called with it.
        const auto* labelText = plist::string(*job, "Label");
        // A missing label or program becomes an empty text, and the tests below skip empty texts.
        const std::string label = labelText ? *labelText : std::string();
        const std::string program = jobProgram(*job).value_or(std::string());
        const auto associated = associatedIDs(*job);

        std::optional<Reason> reason;
        if (!label.empty() && builder.identifierRule(label)) {
            reason = Reason::launchLabel(label);
        } else if (!program.empty() && builder.runsFromApp(ItemPath(program), certain)) {
            reason = Reason::programInside();
        }
        // Both sides are folded, and only the app's own identifier counts here, not its nested
        // ones.
        if (!reason && std::any_of(associated.begin(), associated.end(),
                                   [&](const std::string& id) { return IDRules::folded(id) == builder.ownID(); }))
            reason = Reason::associatedID();
        if (!reason)
            continue;

        // Naming another app matters even when the label matched: a job with the app's label that
        // also lists an app staying installed ends as kept.
        std::vector<const AppIdentity*> sharers;
        for (const auto& id : associated)
            for (const AppIdentity* other : builder.matcher().installed().appsWithID(id))
                if (builder.staysInstalled(*other))
                    sharers.push_back(other);
        std::optional<std::string> jobLabel = label.empty() ? std::nullopt : std::optional<std::string>(label);
        if (sharers.empty()) {
            builder.add(child.path, kind, Tier::certain, Rule::r14, std::move(*reason), std::move(jobLabel));
            continue;
        }
        builder.add(child.path, kind, Tier::kept, Rule::r14, Reason::sharedGroup(builder.sharerNames(sharers)),
                    std::move(jobLabel));
    }
}

} // namespace uninstall::finders
