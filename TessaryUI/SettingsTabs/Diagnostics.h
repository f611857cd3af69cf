#pragma once

#include "TessaryUI/AppContext/AppContext.h"
#include "platform/log/Log.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The support report the user reads, copies or mails: the application's version, the system's, the
/// machine's model, whatever fields the application adds, and the application's own log of this run,
/// with the user's and the machine's names taken out.
namespace tessary::ui::Diagnostics {

/// A labelled fact of the report: "Version", "1.2 (45)".
using Field = std::pair<std::string, std::string>;

/// Where the firmware tells the machine's model.
inline constexpr std::string_view modelFile = "/sys/class/dmi/id/product_name";

/// What a report is made of, as gathered from the running system.
struct Facts {
    std::string name;
    std::string version;
    std::string build;
    /// "26.0.0"; empty when the running system could not be read, and the report then names none.
    std::string systemVersion;
    std::string macModel;
    /// The application's own log lines, oldest first.
    std::vector<std::string> logLines;
    /// Taken out of the log lines.
    std::string macName;
    std::string userName;
    std::string homeFolder;
    /// What the system line is headed: "macOS", or "System" for a system that is no Mac.
    std::string systemLabel = "macOS";
};

/// The facts of the running application and system: the context's product name and log subsystem,
/// the program's version and build, the running system version, the model, this run's log, the
/// machine's name, the login name and the home folder.
Facts gather(const AppContext& context);
/// The same for a product name and the subsystem of its log.
Facts gather(const std::string& name, std::string_view subsystem);

/// The report text: "<name> report", "Version: <version> (<build>)", "macOS: <system version>" (or the
/// system's own line, or none when it is unknown),
/// "Mac: <model>", then the fields in their order, an empty line, the newest log lines that keep no
/// name (with an empty line after them when there are any) and the footer.
std::string report(const Facts& facts, const std::vector<Field>& fields);
/// The report of the running application.
std::string report(const AppContext& context, const std::vector<Field>& fields);

/// The entries of one subsystem, oldest first, as "HH:mm:ss <category>: <message>" in the local time
/// zone. Messages that are not UTF-8 are repaired, never cut.
std::vector<std::string> logLines(std::string_view subsystem, const std::vector<platform::LogEntry>& entries);
/// The same of this run's log.
std::vector<std::string> logLines(std::string_view subsystem);

/// The model the firmware file names, up to its first NUL or line end, repaired where it is not UTF-8;
/// empty when the file cannot be read.
std::string macModel(const std::filesystem::path& file = modelFile);

} // namespace tessary::ui::Diagnostics
