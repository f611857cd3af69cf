/*
 * Gates the step from preview to removal: a preview that passes the three tests in turn is moved
 * into an Approval, whose constructor is private.
 */
#include "UninstallCore/removal/Approval.h"

#include <algorithm>

namespace uninstall {

std::optional<Approval> Approval::of(Preview preview)
{
    if (preview.plan().hasTickedClash() || preview.moving().empty())
        return std::nullopt;
    const auto& staying = preview.staying();
    if (std::any_of(staying.begin(), staying.end(),
                    [](const Preview::Staying& item) { return item.why == Preview::Why::running; }))
        return std::nullopt;
    return Approval(std::move(preview));
}

} // namespace uninstall
