#include "TessaryUI/SettingsTabs/SupportMail.h"

#include "TessaryUI/MacCalls/CallsLog.h"
#include "platform/system/DetachedStart.h"
#include "platform/system/ProcessInfo.h"

#include <vector>

namespace tessary::ui {

bool SupportMail::compose(const std::optional<std::string>& recipient, const std::string& subject,
                          const std::string& body)
{
    const auto composer =
        platform::process::findExecutable("xdg-email", platform::process::environment("PATH").value_or(""));
    if (!composer)
        return false;
    std::vector<std::string> arguments = {"--subject", subject, "--body", body};
    // An address read from outside is one argument after the options, so it can never pass for one.
    if (recipient && !recipient->empty() && recipient->front() != '-')
        arguments.push_back(*recipient);
    const auto started = platform::process::startDetached(*composer, arguments);
    if (!started.ok())
        callsLog().error("The mail composer did not start: " + started.error().description);
    return started.ok();
}

} // namespace tessary::ui
