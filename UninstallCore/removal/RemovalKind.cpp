#include "UninstallCore/removal/RemovalKind.h"

#include <iterator>

namespace uninstall {

namespace {

constexpr std::string_view removalKindNames[] = {
#define REMOVAL_KIND(name, text) text,
#include "UninstallCore/removal/RemovalKind.def"
#undef REMOVAL_KIND
};

} // namespace

std::optional<RemovalKind> removalKind(Kind kind)
{
    switch (kind) {
    case Kind::bundle:
    case Kind::binary:
    case Kind::dockTile:
    case Kind::game:
        return RemovalKind::app;
    case Kind::preferences:
        return RemovalKind::settings;
    case Kind::caches:
    case Kind::logs:
    case Kind::crashReport:
    case Kind::temporary:
        return RemovalKind::caches;
    case Kind::support:
    case Kind::container:
    case Kind::groupContainer:
    case Kind::savedState:
    case Kind::webData:
    case Kind::scripts:
    case Kind::help:
    case Kind::pdfService:
        return RemovalKind::support;
    case Kind::launchAgent:
    case Kind::launchDaemon:
    case Kind::loginItem:
    case Kind::helperTool:
    case Kind::kernelExtension:
    case Kind::systemExtension:
        return RemovalKind::background;
    case Kind::browserExtension:
    case Kind::addOn:
    case Kind::browserHost:
        return RemovalKind::plugIns;
    case Kind::receipt:
    case Kind::receiptFile:
        return RemovalKind::installer;
    case Kind::installer:
    case Kind::iCloud:
    case Kind::documents:
    case Kind::makerFolder:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<RemovalKind> removalKindFromRaw(int raw)
{
    if (raw < 0 || raw >= static_cast<int>(std::size(allRemovalKinds)))
        return std::nullopt;
    return allRemovalKinds[raw];
}

int rawValue(RemovalKind kind)
{
    return static_cast<int>(kind);
}

std::string_view caseName(RemovalKind kind)
{
    return removalKindNames[static_cast<std::size_t>(kind)];
}

} // namespace uninstall
