#pragma once

#include "TessaryKit/config/OwnerConfig.h"
#include "TessaryKit/defaults/Defaults.h"
#include "TessaryKit/look/AccentPair.h"
#include "TessaryKit/store/StoreFolders.h"
#include "TessaryUI/Tokens/Accent.h"
#include "platform/plist/Plist.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessary::ui {

/// What identifies the running application and where it keeps its data, gathered once at start and
/// handed to everything that needs it: its bundle identifier, the owner settings of its information
/// file, its names, its accent, its folders and the store of its settings. Nothing in it changes once
/// it is made, so any thread may read it.
class AppContext {
public:
    /// The application's bundle identifier; its log entries go under it.
    const std::string bundleId;
    const OwnerConfig config;
    /// The names made from `config`.
    const Product product;
    const Accent accent;
    const StoreFolders folders;
    /// The store of every settings key of the application and the kit: the suite's file when
    /// `folders` name a suite, else the application's standard store below the home folder ($HOME).
    /// A suite whose file cannot be read never falls back to the standard store.
    const std::shared_ptr<Defaults> defaults;

    /// Makes the context of an application from the process's arguments (program path first); a
    /// "--state-dir <folder>" among them counts only when `allowStateDir`. Creates no folder and writes
    /// no file. The new context becomes `current` once it is whole. Its folders and settings lie below
    /// `home` when given (the home of a Mac laid out in a folder), else below the user's home ($HOME).
    static std::shared_ptr<AppContext> make(std::string bundleId, const AccentPair& accent, OwnerConfig config,
                                            const std::vector<std::string>& arguments, bool allowStateDir,
                                            const std::optional<std::filesystem::path>& home = std::nullopt);

    /// The context made last, while it lives; nothing before the first and once that one is gone, even
    /// when an older one still lives. Safe from any thread.
    static std::shared_ptr<AppContext> current();

    /// "CFBundleShortVersionString" of the running program's information file, read anew each time;
    /// "1.0" when it is missing or no text, an empty text as it is.
    static std::string version();
    /// "CFBundleVersion" of the same file, read anew each time; empty when it is missing or no text.
    static std::string build();
    /// The same of a given information dictionary (none: the program has no information file).
    static std::string version(const std::optional<platform::PlistDictionary>& information);
    static std::string build(const std::optional<platform::PlistDictionary>& information);

    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

private:
    AppContext(std::string bundleId, OwnerConfig config, const AccentPair& accent, StoreFolders folders,
               const std::filesystem::path& home);
};

} // namespace tessary::ui
