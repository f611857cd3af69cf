/*
 * Gathers what a support report needs and turns it into text. `gather` reads the bundle, the
 * system, the firmware file and the run's log into a `Facts`; `report` orders those as labelled
 * fields and hands them to `DiagnosticReport::build` together with the names to take out. Both
 * `logLines` overloads feed a `LineWriter`, one from a given list and one straight from the log,
 * so their lines come out alike.
 */
#include "TessaryUI/SettingsTabs/Diagnostics.h"

#include "TessaryKit/report/DiagnosticReport.h"
#include "TessaryKit/system/SystemVersion.h"
#include "platform/files/Files.h"
#include "platform/resources/MainBundle.h"
#include "platform/system/ProcessInfo.h"
#include "platform/text/Unicode.h"
#include "platform/time/LocalTime.h"

#include <cmath>
#include <cstdio>

namespace tessary::ui::Diagnostics {

namespace {

std::string clockTime(platform::Date date)
{
    const platform::LocalTime time = platform::LocalTime::of(date);
    char text[16];
    // Each remainder has at most two digits, so the text and its NUL always fit the 16 bytes.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour % 100, time.minute % 100, time.second % 100);
    return text;
}

// The lines of one subsystem's entries, as they come.
class LineWriter {
public:
    // `subsystem` is kept as a view, so its text must outlive the writer; `expected` only sizes
    // the list and is no limit.
    LineWriter(std::string_view subsystem, std::size_t expected) : subsystem_(subsystem) { lines_.reserve(expected); }

    void add(const platform::LogEntry& entry)
    {
        if (entry.subsystem != subsystem_)
            return;
        // Entries come in bursts: the clock text of one second serves all of them.
        if (const double whole = std::floor(entry.date.secondsSince1970); whole != second_) {
            second_ = whole;
            clock_ = clockTime(entry.date);
        }
        std::string line;
        // The 3 counts the space after the clock and the colon and space after the category.
        line.reserve(clock_.size() + entry.category.size() + entry.message.size() + 3);
        line.append(clock_).append(" ").append(entry.category).append(": ").append(entry.message);
        if (!platform::unicode::isValidUTF8(line))
            line = platform::unicode::repaired(line);
        lines_.push_back(std::move(line));
    }

    // Moves the lines out, so it can be called only on a writer that is given up.
    std::vector<std::string> lines() && { return std::move(lines_); }

private:
    std::string_view subsystem_;
    // NaN differs from every number, so the first matching entry always makes the clock text.
    // After that, entries at 12.2 and 12.9 seconds both floor to 12 and share it.
    double second_ = std::nan("");
    std::string clock_;
    std::vector<std::string> lines_;
};

} // namespace

Facts gather(const AppContext& context) { return gather(context.product.name, context.bundleId); }

Facts gather(const std::string& name, std::string_view subsystem)
{
    // The version and the build come from one reading of the bundle's information.
    const auto information = platform::mainBundleInformation();
    // Read once, so the version and its label describe the same answer. Without one the version
    // stays empty, and `report` then leaves out the whole line, label included.
    const auto system = SystemLine::running();
    return {
        .name = name,
        .version = AppContext::version(information),
        .build = AppContext::build(information),
        .systemVersion = system ? system->text : std::string(),
        .macModel = macModel(),
        .logLines = logLines(subsystem),
        .macName = platform::process::hostName(),
        .userName = platform::process::loginName(),
        .homeFolder = platform::process::homeFolder(),
        .systemLabel = system ? system->label : std::string("macOS"),
    };
}

std::string report(const Facts& facts, const std::vector<Field>& fields)
{
    std::vector<Field> all = {{"Version", facts.version + " (" + facts.build + ")"}};
    if (!facts.systemVersion.empty())
        all.push_back({facts.systemLabel, facts.systemVersion});
    all.push_back({"Mac", facts.macModel});
    all.insert(all.end(), fields.begin(), fields.end());
    // The log lines go in as gathered, names still in them; the three names passed along are what
    // the builder takes out.
    return DiagnosticReport::build(facts.name, all, facts.logLines, facts.macName, facts.userName, facts.homeFolder);
}

std::string report(const AppContext& context, const std::vector<Field>& fields)
{
    return report(gather(context), fields);
}

std::vector<std::string> logLines(std::string_view subsystem, const std::vector<platform::LogEntry>& entries)
{
    LineWriter writer(subsystem, entries.size());
    for (const platform::LogEntry& entry : entries)
        writer.add(entry);
    return std::move(writer).lines();
}

std::vector<std::string> logLines(std::string_view subsystem)
{
    // Read where the log keeps them: a copy of a full log's entries would cost more than the lines.
    LineWriter writer(subsystem, platform::log::recentLimit);
    platform::log::visitRecent([&](const platform::LogEntry& entry) { writer.add(entry); });
    return std::move(writer).lines();
}

std::string macModel(const std::filesystem::path& file)
{
    const auto bytes = platform::files::read(file.string());
    if (!bytes)
        return {};
    const platform::Bytes& data = bytes.value();
    std::string text(data.begin(), data.end());
    // The length 3 is needed because the set starts with a NUL: without it the view would be empty
    // and nothing would be found. "Model A\n" becomes "Model A".
    if (const auto end = text.find_first_of(std::string_view("\0\n\r", 3)); end != std::string::npos)
        text.resize(end);
    return platform::unicode::repaired(text);
}

} // namespace tessary::ui::Diagnostics
