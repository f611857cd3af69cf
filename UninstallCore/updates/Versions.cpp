/*
 * Reads the numbers out of version texts, ranks an offered appcast item against the installed app
 * by them, and words both versions for the user. compareVersions turns each text into parts with
 * numericParts and hands them to compareParts, whose sign compare turns into its answer.
 * cleanVersion and versionTexts work on the text itself and play no part in the ranking.
 */
#include "UninstallCore/updates/Versions.h"

#include "platform/text/Decimal.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <string>

namespace uninstall::Updates {

namespace unicode = platform::unicode;

namespace {

/// A run of digits as a number; 0 for a run of other numerals or one beyond 64 bits.
std::int64_t readRun(std::string_view run) { return platform::unsignedDecimal(run).value_or(0); }

} // namespace

std::vector<std::int64_t> numericParts(std::string_view version)
{
    std::vector<std::int64_t> parts;
    if (unicode::isASCII(version)) {
        for (std::size_t i = 0; i < version.size();) {
            const auto start = version.find_first_of("0123456789", i);
            if (start == std::string_view::npos)
                break;
            // The search gives npos when the digits reach the end of the text; capping it at the
            // size lets `i` end the loop there.
            const auto end = std::min(version.find_first_not_of("0123456789", start), version.size());
            parts.push_back(readRun(version.substr(start, end - start)));
            i = end;
        }
        return parts;
    }
    std::string run;
    const auto endRun = [&] {
        if (!run.empty())
            parts.push_back(readRun(run));
        run.clear();
    };
    // Neighbouring numerals form one run that is read as a whole: "é2½" gives the single part 0,
    // not 2.
    for (char32_t c : unicode::codePoints(version)) {
        if (unicode::hasNumericValue(c))
            run += unicode::utf8(c);
        else
            endRun();
    }
    // A run at the very end has no character after it to close it; without this call "é2" would
    // lose its 2.
    endRun();
    return parts;
}

int compareParts(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b)
{
    const std::size_t count = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t left = i < a.size() ? a[i] : 0;
        const std::int64_t right = i < b.size() ? b[i] : 0;
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

int compareVersions(std::string_view a, std::string_view b) { return compareParts(numericParts(a), numericParts(b)); }

} // namespace uninstall::Updates

namespace uninstall::Updates {

Comparison compare(const AppcastItem& item, const std::optional<std::string>& installedVersion,
                   const std::optional<std::string>& installedBuild)
{
    // The offered item is the left side, so a positive order means newer: version "5121" against
    // build "5120" is newer even when both short versions are "2.4.1".
    const int order = installedBuild && !item.version.empty()
                          ? compareVersions(item.version, *installedBuild)
                          : compareVersions(item.shownVersion(), installedVersion.value_or("0"));
    return order > 0 ? Comparison::newer : order == 0 ? Comparison::same : Comparison::older;
}

namespace {

std::string_view trimmedBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    // A wholly blank text has to leave here, since `substr` throws for a start of npos.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::optional<std::string> cleanVersion(const std::optional<std::string>& version)
{
    if (!version)
        return std::nullopt;
    const std::string_view text = trimmedBlanks(*version);
    if (text.empty())
        return std::nullopt;
    if (text.back() == ')') {
        const auto open = text.rfind('(');
        // The last "(" decides, so "2.4 (a) (5)" gives "2.4 (a)"; a bracket at 0 is kept, as
        // cutting there would leave nothing.
        if (open != std::string_view::npos && open != 0)
            return std::string(trimmedBlanks(text.substr(0, open)));
    }
    return std::string(text);
}

std::pair<std::string, std::string> versionTexts(const std::optional<std::string>& installedVersion,
                                                 const std::optional<std::string>& installedBuild,
                                                 const AppcastItem& offered)
{
    std::string installed = cleanVersion(installedVersion).value_or(installedBuild.value_or(""));
    std::string shown = cleanVersion(offered.shortVersion).value_or(offered.version);
    // Builds are added only when they differ; equal ones would not tell the two texts apart.
    if (installed == shown && installedBuild && *installedBuild != offered.version) {
        installed += " (" + *installedBuild + ")";
        shown += " (" + offered.version + ")";
    }
    return {std::move(installed), std::move(shown)};
}

} // namespace uninstall::Updates
