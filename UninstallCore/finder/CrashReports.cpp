/*
 * Finds crash reports by the bundle identifier in their first line of JSON. Each .ips file in the
 * current and retired report folders has its head read and parsed, and is added when the folded
 * identifier is in the builder's set. A report that cannot be read or parsed is skipped without
 * ending the search.
 */
#include "UninstallCore/finder/CrashReports.h"

#include "UninstallCore/identifiers/IDRules.h"
#include "UninstallCore/places/LibraryPlace.h"
#include "platform/json/JSON.h"
#include "platform/text/Unicode.h"

namespace uninstall::finders {

namespace {

/// A crash report names its app in the JSON of its first line, within the first bytes.
constexpr std::int64_t crashReportHead = 4096;

std::optional<std::string> crashReportBundleID(const FileSystem& fs, const ItemPath& path)
{
    const auto head = fs.read(path, crashReportHead);
    if (!head)
        return std::nullopt;
    // The byte limit can cut a character in two, so the text is repaired before it is parsed.
    const std::string text = platform::unicode::repaired(platform::textOf(*head));
    std::size_t start = 0;
    while (start < text.size() && text[start] == '\n')
        ++start;
    if (start == text.size())
        return std::nullopt;
    const auto end = text.find('\n', start);
    // Without a line break the rest of the text is the line. A first line too long for the head is
    // cut short, fails to parse and gives no identifier.
    const auto line = std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
    const auto json = platform::json::parse(line);
    if (!json || !json->is_object())
        return std::nullopt;
    const auto found = json->find("bundleID");
    if (found == json->end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

} // namespace

void crashReports(Matcher::Builder& builder, const ItemPath& root)
{
    const auto identifiers = builder.identifierSet();
    for (const LibraryPlace reports : {LibraryPlace::diagnosticReports, LibraryPlace::retiredDiagnosticReports}) {
        const ItemPath place = placeIn(root, reports);
        if (!builder.check(place))
            continue;
        for (const Node& child : builder.fs().children(place)) {
            if (child.kind != Node::Kind::file || !child.path.name().ends_with(".ips"))
                continue;
            const auto bundleID = crashReportBundleID(builder.fs(), child.path);
            if (!bundleID)
                continue;
            // Tests membership, not a prefix: a report from a longer identifier counts only if the
            // set holds that identifier itself.
            if (identifiers.contains(IDRules::folded(*bundleID)))
                builder.add(child.path, Kind::crashReport, Tier::certain, Rule::r1, Reason::crashReport());
        }
    }
}

} // namespace uninstall::finders
