#include "UninstallCore/addons/AddOn.h"

#include "platform/base/Hashing.h"
#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

static constexpr platform::CaseNames<AddOn::Kind, 15> names{"Kind",
    {"preferencePane", "spotlight", "quickLook", "service", "mailBundle", "scriptingAddition", "widget",
     "colorPicker", "screenSaver", "inputMethod", "audioUnit", "vst", "vst3", "clap", "coreAudio"}};

static constexpr std::array<std::string_view, 15> folders{"PreferencePanes", "Spotlight", "QuickLook", "Services",
    "Mail/Bundles", "ScriptingAdditions", "Widgets", "ColorPickers", "Screen Savers", "Input Methods",
    "Audio/Plug-Ins/Components", "Audio/Plug-Ins/VST", "Audio/Plug-Ins/VST3", "Audio/Plug-Ins/CLAP",
    "Audio/Plug-Ins/HAL"};

std::string_view rawValue(AddOn::Kind kind)
{
    return names.name(kind);
}

std::optional<AddOn::Kind> addOnKindNamed(std::string_view raw)
{
    return names.named(raw);
}

std::string_view folderOf(AddOn::Kind kind)
{
    return folders[static_cast<std::size_t>(kind)];
}

void to_json(platform::JSON& json, AddOn::Kind kind)
{
    json = names.encode(kind);
}

void from_json(const platform::JSON& json, AddOn::Kind& kind)
{
    kind = names.decode(json);
}

} // namespace uninstall

std::size_t std::hash<uninstall::AddOn>::operator()(const uninstall::AddOn& addOn) const noexcept
{
    std::size_t seed = addOn.identity.hash();
    platform::hashCombine(seed, uninstall::rawValue(addOn.kind));
    platform::hashCombine(seed, addOn.viewOnly);
    return seed;
}
