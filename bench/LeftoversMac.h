#pragma once

// The Mac of leftovers on the real disk that the leftovers report's and the model's benchmarks read.
//
// 200 installed apps, and 20,000 entries in the twelve leftover places of the two Library folders:
// 18,000 that installed apps or the system own (named after an installed identifier, one of its parts,
// or Apple's) and 2,000 leftovers of 200 removed apps, ten each, most of them folders with a few items
// below. Every entry was last changed 60 days ago. Each removed app left a container whose metadata
// names it, the evidence that it is gone. The tree is written once into the temporary folder and kept
// for later runs.

#include "UninstallCore/roots/Roots.h"
#include "platform/plist/Plist.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace bench::leftovers {

using uninstall::ItemPath;
using uninstall::Roots;

inline constexpr int appCount = 200;
inline constexpr int goneCount = 200;
/// Raised whenever the layout below changes, so that an older tree on disk is built again.
inline constexpr int layoutVersion = 1;
inline const std::string metadataName = ".com.apple.containermanagerd.metadata.plist";

inline std::string appID(int app) { return "com.maker" + std::to_string(app % 40) + ".app" + std::to_string(app); }
inline std::string goneID(int app) { return "com.gone" + std::to_string(app) + ".tool"; }

class Writer {
public:
    void file(const std::filesystem::path& path, std::size_t bytes = 64)
    {
        folder(path.parent_path());
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    }
    void plist(const std::filesystem::path& path, const platform::PlistDictionary& values)
    {
        folder(path.parent_path());
        const auto data = platform::plist::binary(values);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data->data()), std::streamsize(data->size()));
    }
    void folder(const std::filesystem::path& path)
    {
        if (made_.insert(path.string()).second)
            std::filesystem::create_directories(path);
    }

private:
    std::set<std::string> made_;
};

// The twelve places, in the report's order.
inline const char* const places[] = {"Preferences",
                                     "Caches",
                                     "Application Support",
                                     "Containers",
                                     "Group Containers",
                                     "Saved Application State",
                                     "HTTPStorages",
                                     "WebKit",
                                     "Cookies",
                                     "Logs",
                                     "Application Scripts",
                                     "LaunchAgents"};

/// An entry owned by an installed app or the system: 18,000 of them, 750 per place and Library.
inline void writeOwned(Writer& out, const std::filesystem::path& library, int place, int index)
{
    const int app = index % appCount;
    const std::string name = index % 5 == 4 ? "com.apple.part" + std::to_string(index)
                                            : appID(app) + (index < appCount ? "" : ".part" + std::to_string(index));
    const std::filesystem::path path = library / places[place] / name;
    if (place == 0)
        out.file(path.string() + ".plist");
    else if (place == 11)
        out.plist(path.string() + ".plist", {{"Label", name}, {"Program", "/Applications/App.app/Contents/MacOS/App"}});
    else
        out.file(path / "data");
}

/// The ten leftovers of one removed app, and the container metadata that tells it is gone.
inline void writeGone(Writer& out, const std::filesystem::path& library, int app)
{
    const std::string id = goneID(app);
    out.file(library / "Preferences" / (id + ".plist"));
    for (int i = 0; i < 3; ++i)
        out.file(library / "Caches" / id / ("cache" + std::to_string(i)), 4096);
    out.file(library / "Application Support" / id / "state");
    out.plist(library / "Containers" / id / metadataName, {{"MCMMetadataIdentifier", id}});
    out.file(library / "Containers" / id / "Data/Library/Preferences" / (id + ".plist"));
    out.file(library / "Application Scripts" / id / "script.scpt");
    out.file(library / "Saved Application State" / (id + ".savedState") / "windows.plist");
    out.file(library / "HTTPStorages" / id / "store");
    out.file(library / "WebKit" / id / "WebsiteData/cache");
    out.file(library / "Cookies" / (id + ".binarycookies"));
    out.file(library / "Logs" / id / "log.txt");
}

/// Every entry below the folder, the folder itself included, last changed `days` ago.
inline void age(const std::filesystem::path& folder, int days)
{
    const auto when = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * days);
    for (auto it = std::filesystem::recursive_directory_iterator(folder);
         it != std::filesystem::recursive_directory_iterator(); ++it)
        std::filesystem::last_write_time(it->path(), when);
    std::filesystem::last_write_time(folder, when);
}

/// The Mac, written on the first call.
inline const Roots& roots()
{
    static const Roots roots = [] {
        namespace fs = std::filesystem;
        const fs::path base = fs::temp_directory_path() / "uninstall-bench-leftovers";
        const Roots result = Roots::under(ItemPath(base.string()));
        const fs::path marker = base / (".complete-" + std::to_string(layoutVersion));
        if (fs::exists(marker))
            return result;
        fs::remove_all(base);
        Writer out;
        const fs::path applications = result.applications.front().string();
        for (int app = 0; app < appCount; ++app)
            out.plist(applications / ("App" + std::to_string(app) + ".app/Contents/Info.plist"),
                      {{"CFBundleIdentifier", appID(app)}, {"CFBundleName", "App" + std::to_string(app)}});
        const fs::path libraries[] = {result.homeLibrary().string(), result.localLibrary.string()};
        for (const auto& library : libraries)
            for (int place = 0; place < 12; ++place)
                for (int index = 0; index < 750; ++index)
                    writeOwned(out, library, place, index);
        for (int app = 0; app < goneCount; ++app)
            writeGone(out, libraries[0], app);
        for (const auto& library : libraries)
            age(library, 60);
        std::ofstream(marker) << "complete";
        return result;
    }();
    return roots;
}

} // namespace bench::leftovers
