/*
 * Builds the privacy permissions and the path of labels that leads to each switch. Each accessor
 * without arguments makes its value on the first call and hands out a reference to that same
 * object from then on, while privacy supplies the two outer labels they share.
 */
#include "TessaryKit/permissions/Permission.h"

#include "TessaryKit/system/SystemVersion.h"

namespace tessary {

namespace {

Permission privacy(std::string id, std::string label)
{
    return Permission{std::move(id), {"System Settings", "Privacy & Security", std::move(label)}};
}

} // namespace

const Permission& Permission::screenRecording()
{
    static const Permission permission = privacy("screenRecording", "Screen & System Audio Recording");
    return permission;
}

const Permission& Permission::fullDiskAccess()
{
    static const Permission permission = privacy("fullDiskAccess", "Full Disk Access");
    return permission;
}

const Permission& Permission::microphone()
{
    static const Permission permission = privacy("microphone", "Microphone");
    return permission;
}

const Permission& Permission::camera()
{
    static const Permission permission = privacy("camera", "Camera");
    return permission;
}

const Permission& Permission::inputMonitoring()
{
    static const Permission permission = privacy("inputMonitoring", "Input Monitoring");
    return permission;
}

const Permission& Permission::accessibility()
{
    // The version is read on the first call only; a change to it afterwards has no effect here.
    static const Permission permission = accessibility(systemMajor());
    return permission;
}

Permission Permission::accessibility(int major)
{
    // 26 still gives "Accessibility", 27 the new label. The id is the same for both, so a flag
    // stored under it is still found after a system upgrade.
    return privacy("accessibility", major > 26 ? "Device Control and Data Access" : "Accessibility");
}

int Permission::systemMajor() { return SystemVersion::running().major; }

std::string Permission::paneText() const
{
    std::string text;
    // The separator goes before each label but the first, so none trails and an empty pane gives
    // empty text.
    for (std::size_t i = 0; i < pane.size(); ++i)
        text.append(i == 0 ? "" : " > ").append(pane[i]);
    return text;
}

} // namespace tessary
