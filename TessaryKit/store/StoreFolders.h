#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

/// Where an application of the family keeps its files: its own folder, the folder it shares with the
/// family's other apps, and its user-defaults suite. Decided once at start; creates no folder (whoever
/// writes a file makes the folders it needs). A scripted run ("--state-dir <folder>") and a test host
/// get isolated places, so they never touch the user's real state.
struct StoreFolders {
    /// The family's application group: the maker's signing team, ".", the family's reverse-DNS name.
    static constexpr std::string_view appGroup = "K7W2P9RX4D.com.kelvarine.tessary";
    static constexpr std::string_view stateDirSwitch = "--state-dir";
    /// A test host's base folder, below the user's home, followed directly by the application's name.
    static constexpr std::string_view testBasePrefix = "Library/Caches/Tessary/state-apptest-";

    /// The application's own folder.
    std::filesystem::path app;
    /// The folder shared by the family's apps; absent when the application has no access to it.
    std::optional<std::filesystem::path> shared;
    /// The user-defaults suite to open; absent means the application's standard defaults.
    std::optional<std::string> defaultsSuite;

    StoreFolders(std::filesystem::path app, std::optional<std::filesystem::path> shared,
                 std::optional<std::string> defaultsSuite);

    /// Picks the folders for an application (named by its bundle identifier) from its arguments, the
    /// program path first. In order: "--state-dir <folder>" when allowed (an empty folder value is the
    /// current folder); the test base when testing (deleted first, unless the name would carry it out
    /// of the folder of test bases); else the ordinary folders below the user's home.
    StoreFolders(std::string_view appName, const std::vector<std::string>& arguments, bool allowStateDir, bool testing);
    /// The same below a given home folder.
    StoreFolders(std::string_view appName, const std::vector<std::string>& arguments, bool allowStateDir, bool testing,
                 const std::filesystem::path& home);

    friend bool operator==(const StoreFolders&, const StoreFolders&) = default;
};

} // namespace tessary
