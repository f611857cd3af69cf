/*
 * Holds one reason as a variant of small structs, one struct per case. Each struct offers its
 * payload as a tuple through fields(), and the code that stores, reads and hashes reasons relies
 * on that and on the variant index alone. A new case therefore needs a struct, a place in Case and
 * a name at the same position in the names table of Reason.cpp. Callers make a reason with the
 * static functions, which return a case struct that converts to Reason, and read it back with is,
 * as or value.
 */
#pragma once

#include "platform/json/JSONFwd.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace uninstall {

/// Why a found item belongs to an app: one of 31 cases, some carrying texts. The user reads each
/// case as one line of the message catalog ("reason." and the case name) with the texts put in.
class Reason {
public:
    // The cases, in declaration order. `fields` gives the payload in its stored order.
    struct TheApp {
        // An empty tuple means no payload: nothing is hashed beyond the case index, and two values
        // of such a struct are equal.
        auto fields() const { return std::tie(); }
        friend bool operator==(const TheApp&, const TheApp&) = default;
    };
    // Several cases carry a single text like this one. In JSON its member is "_0" in each of them,
    // so only the case name tells them apart.
    struct ExactID {
        std::string bundleID;
        // The tuple refers to this object's members and copies nothing, so it must not outlive the
        // struct.
        auto fields() const { return std::tie(bundleID); }
        friend bool operator==(const ExactID&, const ExactID&) = default;
    };
    struct DeclaredInside {
        std::string partID;
        auto fields() const { return std::tie(partID); }
        friend bool operator==(const DeclaredInside&, const DeclaredInside&) = default;
    };
    struct LongerID {
        std::string id;
        auto fields() const { return std::tie(id); }
        friend bool operator==(const LongerID&, const LongerID&) = default;
    };
    // Carries the group's identifier, whereas SharedGroup carries app names and no identifier.
    struct Group {
        std::string groupID;
        auto fields() const { return std::tie(groupID); }
        friend bool operator==(const Group&, const Group&) = default;
    };
    // The whole list is one payload member: the names A and B are stored together under "_0", not
    // as "_0" and "_1". Order counts, so B and A make an unequal reason.
    struct SharedGroup {
        std::vector<std::string> appNames;
        auto fields() const { return std::tie(appNames); }
        friend bool operator==(const SharedGroup&, const SharedGroup&) = default;
    };
    // The payload has the same shape as that of SharedGroup, but the two are separate alternatives
    // and stay unequal even with equal lists.
    struct HarrowlyShared {
        std::vector<std::string> appNames;
        auto fields() const { return std::tie(appNames); }
        friend bool operator==(const HarrowlyShared&, const HarrowlyShared&) = default;
    };
    struct MakerChild {
        // Only a text; it has nothing to do with the payload of the case MakerFolder, which is
        // empty.
        std::string makerFolder;
        auto fields() const { return std::tie(makerFolder); }
        friend bool operator==(const MakerChild&, const MakerChild&) = default;
    };
    struct MakerFolder {
        auto fields() const { return std::tie(); }
        friend bool operator==(const MakerFolder&, const MakerFolder&) = default;
    };
    struct LinkToBundle {
        auto fields() const { return std::tie(); }
        friend bool operator==(const LinkToBundle&, const LinkToBundle&) = default;
    };
    struct CrashReport {
        auto fields() const { return std::tie(); }
        friend bool operator==(const CrashReport&, const CrashReport&) = default;
    };
    // The stored name is "iCloud", spelled like the static function and not like the struct.
    struct ICloud {
        auto fields() const { return std::tie(); }
        friend bool operator==(const ICloud&, const ICloud&) = default;
    };
    struct Documents {
        auto fields() const { return std::tie(); }
        friend bool operator==(const Documents&, const Documents&) = default;
    };
    struct AnotherCopy {
        // Kept as plain text and not as an ItemPath, so two reasons are equal only when the texts
        // are identical.
        std::string path;
        auto fields() const { return std::tie(path); }
        friend bool operator==(const AnotherCopy&, const AnotherCopy&) = default;
    };
    struct NamedLike {
        std::string name;
        auto fields() const { return std::tie(name); }
        friend bool operator==(const NamedLike&, const NamedLike&) = default;
    };
    struct InstallerFile {
        auto fields() const { return std::tie(); }
        friend bool operator==(const InstallerFile&, const InstallerFile&) = default;
    };
    struct LaunchLabel {
        // Separate from Match::label, which is stored as its own member of the match; nothing here
        // keeps the two in step.
        std::string label;
        auto fields() const { return std::tie(label); }
        friend bool operator==(const LaunchLabel&, const LaunchLabel&) = default;
    };
    struct ProgramInside {
        auto fields() const { return std::tie(); }
        friend bool operator==(const ProgramInside&, const ProgramInside&) = default;
    };
    struct AssociatedID {
        auto fields() const { return std::tie(); }
        friend bool operator==(const AssociatedID&, const AssociatedID&) = default;
    };
    // ReceiptListed, ReceiptOnly and ReceiptRecord each carry just a package text. Choosing the
    // wrong one still compiles, and only the case name shows the difference.
    struct ReceiptListed {
        std::string package;
        auto fields() const { return std::tie(package); }
        friend bool operator==(const ReceiptListed&, const ReceiptListed&) = default;
    };
    struct ReceiptOnly {
        std::string package;
        auto fields() const { return std::tie(package); }
        friend bool operator==(const ReceiptOnly&, const ReceiptOnly&) = default;
    };
    struct AppleData {
        auto fields() const { return std::tie(); }
        friend bool operator==(const AppleData&, const AppleData&) = default;
    };
    struct Leftover {
        // Same member name as in LongerID, but as<LongerID>() gives null for a Leftover.
        std::string id;
        auto fields() const { return std::tie(id); }
        friend bool operator==(const Leftover&, const Leftover&) = default;
    };
    struct KnownApp {
        std::string source;
        auto fields() const { return std::tie(source); }
        friend bool operator==(const KnownApp&, const KnownApp&) = default;
    };
    struct SystemExtension {
        auto fields() const { return std::tie(); }
        friend bool operator==(const SystemExtension&, const SystemExtension&) = default;
    };
    struct DockTile {
        auto fields() const { return std::tie(); }
        friend bool operator==(const DockTile&, const DockTile&) = default;
    };
    // Carries the app's name, which InstallerUnknown does without.
    struct InstallerOfInstalled {
        std::string appName;
        auto fields() const { return std::tie(appName); }
        friend bool operator==(const InstallerOfInstalled&, const InstallerOfInstalled&) = default;
    };
    struct InstallerUnknown {
        auto fields() const { return std::tie(); }
        friend bool operator==(const InstallerUnknown&, const InstallerUnknown&) = default;
    };
    struct ReceiptRecord {
        std::string package;
        auto fields() const { return std::tie(package); }
        friend bool operator==(const ReceiptRecord&, const ReceiptRecord&) = default;
    };
    struct SafariExtension {
        auto fields() const { return std::tie(); }
        friend bool operator==(const SafariExtension&, const SafariExtension&) = default;
    };
    struct ExtensionIn {
        std::string extension;
        std::string browser;
        std::string profile;
        // The order here sets the stored keys: extension is "_0", browser "_1" and profile "_2".
        // It must equal the order of the members above, since decoding builds the struct by
        // position. Three is also the limit, as payloadKeys in Reason.cpp has no fourth name.
        auto fields() const { return std::tie(extension, browser, profile); }
        friend bool operator==(const ExtensionIn&, const ExtensionIn&) = default;
    };

    using Case = std::variant<TheApp, ExactID, DeclaredInside, LongerID, Group, SharedGroup, HarrowlyShared, MakerChild,
                              MakerFolder, LinkToBundle, CrashReport, ICloud, Documents, AnotherCopy, NamedLike,
                              InstallerFile, LaunchLabel, ProgramInside, AssociatedID, ReceiptListed, ReceiptOnly,
                              AppleData, Leftover, KnownApp, SystemExtension, DockTile, InstallerOfInstalled,
                              InstallerUnknown, ReceiptRecord, SafariExtension, ExtensionIn>;
    // Also the size of the names and decoder tables, so it follows Case without being edited.
    static constexpr std::size_t caseCount = std::variant_size_v<Case>;

    // The variant starts with its first alternative, so a default Reason is theApp. Moving another
    // struct to the front of Case would change that.
    Reason() = default;
    // Takes a complete variant. The template after it takes a single case struct, which the static
    // functions need: returning TheApp{} as a Reason through Case would take two user-defined
    // conversions, and C++ applies only one implicitly.
    Reason(Case value) : case_(std::move(value)) {}
    /// A reason from one of the case structs.
    template <typename C>
    requires std::is_constructible_v<Case, C&&> &&
        (!std::is_same_v<std::decay_t<C>, Case>)&&(!std::is_same_v<std::decay_t<C>, Reason>)Reason(C&& value)
        : case_(std::forward<C>(value))
    {
    }

    // Named like the case in JSON. Texts are taken by value and moved on, so a temporary passed in
    // is not copied.
    static Reason theApp() { return TheApp{}; }
    static Reason exactID(std::string bundleID) { return ExactID{std::move(bundleID)}; }
    static Reason declaredInside(std::string partID) { return DeclaredInside{std::move(partID)}; }
    static Reason longerID(std::string id) { return LongerID{std::move(id)}; }
    static Reason group(std::string groupID) { return Group{std::move(groupID)}; }
    static Reason sharedGroup(std::vector<std::string> appNames) { return SharedGroup{std::move(appNames)}; }
    static Reason harrowlyShared(std::vector<std::string> appNames) { return HarrowlyShared{std::move(appNames)}; }
    static Reason makerChild(std::string makerFolder) { return MakerChild{std::move(makerFolder)}; }
    static Reason makerFolder() { return MakerFolder{}; }
    static Reason linkToBundle() { return LinkToBundle{}; }
    static Reason crashReport() { return CrashReport{}; }
    static Reason iCloud() { return ICloud{}; }
    static Reason documents() { return Documents{}; }
    static Reason anotherCopy(std::string path) { return AnotherCopy{std::move(path)}; }
    static Reason namedLike(std::string name) { return NamedLike{std::move(name)}; }
    static Reason installerFile() { return InstallerFile{}; }
    static Reason launchLabel(std::string label) { return LaunchLabel{std::move(label)}; }
    static Reason programInside() { return ProgramInside{}; }
    static Reason associatedID() { return AssociatedID{}; }
    static Reason receiptListed(std::string package) { return ReceiptListed{std::move(package)}; }
    static Reason receiptOnly(std::string package) { return ReceiptOnly{std::move(package)}; }
    static Reason appleData() { return AppleData{}; }
    static Reason leftover(std::string id) { return Leftover{std::move(id)}; }
    static Reason knownApp(std::string source) { return KnownApp{std::move(source)}; }
    static Reason systemExtension() { return SystemExtension{}; }
    static Reason dockTile() { return DockTile{}; }
    static Reason installerOfInstalled(std::string appName) { return InstallerOfInstalled{std::move(appName)}; }
    static Reason installerUnknown() { return InstallerUnknown{}; }
    static Reason receiptRecord(std::string package) { return ReceiptRecord{std::move(package)}; }
    static Reason safariExtension() { return SafariExtension{}; }
    // All three parameters are strings, so swapped arguments compile and end up under the wrong
    // keys.
    static Reason extensionIn(std::string extension, std::string browser, std::string profile)
    {
        return ExtensionIn{std::move(extension), std::move(browser), std::move(profile)};
    }

    // A reference into this object, meant for std::visit when every case has to be handled;
    // assigning to the Reason changes what it refers to.
    const Case& value() const { return case_; }
    /// The case's name as written in JSON and in the message catalog's keys ("exactID").
    std::string_view caseName() const;
    /// Every case name in declaration order.
    static const std::array<std::string_view, caseCount>& caseNames();

    // Tests the case alone and ignores the payload. C must be one of the structs in Case,
    // otherwise the call does not compile.
    template <typename C>
    bool is() const
    {
        return std::holds_alternative<C>(case_);
    }
    /// The payload when the reason is of that case.
    template <typename C>
    const C* as() const
    {
        // Null when another case is held, so the result must be checked before use. The pointer is
        // good until this Reason is assigned to or destroyed.
        return std::get_if<C>(&case_);
    }

    /// The case, then the payload in order (a list: its length, then each text).
    std::size_t hash() const;

    // Compares the case first and then the payload: receiptListed("p") and receiptOnly("p") differ
    // although their texts are the same.
    friend bool operator==(const Reason&, const Reason&) = default;

private:
    // The only state. Its index is the case's position in Case, which selects the name and the
    // decoder.
    Case case_;
};

/// An object with exactly one member named after the case, holding the payload as "_0", "_1", "_2".
void to_json(platform::JSON& json, const Reason& reason);
/// Members that name no case are not counted; zero or several case members fail as a type mismatch.
void from_json(const platform::JSON& json, Reason& reason);

} // namespace uninstall

// Lets a Reason be a key in the unordered containers. It passes on to Reason::hash, which covers
// the case and the full payload, so equal reasons hash alike.
template <>
struct std::hash<uninstall::Reason> {
    std::size_t operator()(const uninstall::Reason& reason) const noexcept { return reason.hash(); }
};
