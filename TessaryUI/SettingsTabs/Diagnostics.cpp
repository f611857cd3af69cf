#include "TessaryUI/SettingsTabs/Diagnostics.h"

#include "TessaryKit/report/DiagnosticReport.h"
#include "TessaryKit/system/SystemVersion.h"
#include "platform/files/Files.h"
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
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour % 100, time.minute % 100, time.second % 100);
    return text;
}

} // namespace

Facts gather(const AppContext& context) { return gather(context.product.name, context.bundleId); }

Facts gather(const std::string& name, std::string_view subsystem)
{
    return {
        .name = name,
        .version = AppContext::version(),
        .build = AppContext::build(),
        .systemVersion = SystemVersion::running().text(),
        .macModel = macModel(),
        .logLines = logLines(subsystem),
        .macName = platform::process::hostName(),
        .userName = platform::process::loginName(),
        .homeFolder = platform::process::homeFolder(),
    };
}

std::string report(const Facts& facts, const std::vector<Field>& fields)
{
    std::vector<Field> all = {
        {"Version", facts.version + " (" + facts.build + ")"},
        {"macOS", facts.systemVersion},
        {"Mac", facts.macModel},
    };
    all.insert(all.end(), fields.begin(), fields.end());
    return DiagnosticReport::build(facts.name, all, facts.logLines, facts.macName, facts.userName, facts.homeFolder);
}

std::string report(const AppContext& context, const std::vector<Field>& fields)
{
    return report(gather(context), fields);
}

std::vector<std::string> logLines(std::string_view subsystem, const std::vector<platform::LogEntry>& entries)
{
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    // Entries come in bursts: the clock text of one second serves all of them.
    double second = std::nan("");
    std::string clock;
    for (const platform::LogEntry& entry : entries) {
        if (entry.subsystem != subsystem)
            continue;
        if (const double whole = std::floor(entry.date.secondsSince1970); whole != second) {
            second = whole;
            clock = clockTime(entry.date);
        }
        std::string line;
        line.reserve(clock.size() + entry.category.size() + entry.message.size() + 3);
        line.append(clock).append(" ").append(entry.category).append(": ").append(entry.message);
        if (!platform::unicode::isValidUTF8(line))
            line = platform::unicode::repaired(line);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> logLines(std::string_view subsystem) { return logLines(subsystem, platform::log::recent()); }

std::string macModel(const std::filesystem::path& file)
{
    const auto bytes = platform::files::read(file.string());
    if (!bytes)
        return {};
    const platform::Bytes& data = bytes.value();
    std::string text(data.begin(), data.end());
    if (const auto end = text.find_first_of(std::string_view("\0\n\r", 3)); end != std::string::npos)
        text.resize(end);
    return platform::unicode::repaired(text);
}

} // namespace tessary::ui::Diagnostics
