#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "platform/json/JSONFwd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace uninstall {

/// A plug-in bundle that other programs load, found in a plug-in folder of a Library folder. It stands
/// in the app list like an app, with the source `addOn`; its files are found by the ordinary search.
struct AddOn {
    /// What kind of plug-in it is: the folder it was found in tells. Coded by its case name.
    enum class Kind : std::uint8_t {
#define ADD_ON_KIND(name, text, place) name,
#include "UninstallCore/addons/AddOnKind.def"
#undef ADD_ON_KIND
    };

    /// As the bundle reader read it, with the source `addOn`.
    AppIdentity identity;
    Kind kind = Kind::preferencePane;
    /// A plug-in of the operating system: shown, never removed.
    bool viewOnly = false;

    const ItemPath& id() const { return identity.path; }

    friend bool operator==(const AddOn&, const AddOn&) = default;
};

/// Every kind, in declaration order.
inline constexpr std::array allAddOnKinds{
#define ADD_ON_KIND(name, text, place) AddOn::Kind::name,
#include "UninstallCore/addons/AddOnKind.def"
#undef ADD_ON_KIND
};

std::string_view rawValue(AddOn::Kind kind);
/// The kind with exactly this case name; nothing for any other text.
std::optional<AddOn::Kind> addOnKindNamed(std::string_view raw);
/// The folder below a Library folder that holds plug-ins of the kind, such as "Audio/Plug-Ins/VST".
std::string_view folderOf(AddOn::Kind kind);

void to_json(platform::JSON& json, AddOn::Kind kind);
void from_json(const platform::JSON& json, AddOn::Kind& kind);

} // namespace uninstall

template <>
struct std::hash<uninstall::AddOn> {
    std::size_t operator()(const uninstall::AddOn& addOn) const noexcept;
};
