#pragma once

// The Mac of 500 app bundles on the real disk that the app scan's and the model's benchmarks read.
//
// Each app: a binary Info.plist, a 16 KiB fat executable, resources, a framework, a launch agent, and
// three nested bundles (a login item, a share extension, an XPC service), each with its own binary
// Info.plist and executable. 400 apps lie directly in the application folder, 100 one level below.
// The Mac is written once below the temporary folder and kept for later runs.

#include "UninstallCore/roots/Roots.h"
#include "platform/plist/Plist.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace bench::apps {

using uninstall::ItemPath;
using uninstall::Roots;

inline constexpr int appCount = 500;
inline constexpr int appsInSubfolder = 100;

struct NestedKind {
    const char* place;
    const char* extension;
};
inline const NestedKind nestedKinds[] = {
    {"Contents/Library/LoginItems", "app"}, {"Contents/PlugIns", "appex"}, {"Contents/XPCServices", "xpc"}};

inline void writeFile(const std::filesystem::path& path, const platform::Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline platform::Bytes fatExecutable()
{
    platform::Bytes bytes(16 * 1024, 0);
    const std::uint8_t header[] = {0xCA, 0xFE, 0xBA, 0xBE, 0, 0, 0, 2, 0x01, 0, 0, 0x07};
    std::copy(std::begin(header), std::end(header), bytes.begin());
    const std::uint8_t arm[] = {0x01, 0, 0, 0x0C};
    std::copy(std::begin(arm), std::end(arm), bytes.begin() + 28);
    return bytes;
}

/// A bundle: Contents/Info.plist (binary) and Contents/MacOS/<executable>.
inline void writeBundle(const std::filesystem::path& bundle, const std::string& id, const std::string& executable)
{
    const platform::PlistDictionary info{
        {"CFBundleIdentifier", id},
        {"CFBundleName", executable},
        {"CFBundleExecutable", executable},
        {"CFBundleShortVersionString", "1.2.3"},
        {"CFBundleVersion", "123"},
        {"CFBundlePackageType", "APPL"},
        {"LSMinimumSystemVersion", "13.0"},
        {"NSHumanReadableCopyright", "Copyright 2024 Example"},
        {"CFBundleDocumentTypes",
         platform::PlistArray{platform::PlistDictionary{{"CFBundleTypeName", "Document"},
                                                        {"LSItemContentTypes", platform::PlistArray{"public.data"}}}}},
    };
    writeFile(bundle / "Contents/Info.plist", *platform::plist::binary(info));
    writeFile(bundle / "Contents/MacOS" / executable, fatExecutable());
}

/// One app of the layout: its bundle, resources, a framework, a launch agent and three nested bundles.
inline void writeApp(const std::filesystem::path& app, const std::string& id, const std::string& name)
{
    writeBundle(app, id, name);
    writeFile(app / "Contents/PkgInfo", platform::bytesOf("APPL????"));
    for (int r = 0; r < 6; ++r)
        writeFile(app / "Contents/Resources" / ("resource" + std::to_string(r) + ".png"), platform::Bytes(512, 1));
    writeFile(app / "Contents/Frameworks/Kit.framework/Versions/A/Kit", platform::Bytes(1024, 2));
    writeFile(app / "Contents/Library/LaunchAgents" / (id + ".agent.plist"),
              *platform::plist::binary(platform::PlistDictionary{{"Label", id + ".agent"}}));
    for (const auto& kind : nestedKinds) {
        const std::string nested = std::string(kind.extension) + "Helper";
        writeBundle(app / kind.place / (nested + "." + kind.extension), id + "." + nested, nested);
    }
}

inline const Roots& roots()
{
    static const Roots fixture = [] {
        const std::filesystem::path base = std::filesystem::temp_directory_path() / "uninstall-bench-apps";
        const Roots layout = Roots::under(ItemPath(base.string()));
        if (!std::filesystem::exists(base / ".complete")) {
            std::filesystem::remove_all(base);
            const std::filesystem::path applications = layout.applications.front().string();
            for (int i = 0; i < appCount; ++i) {
                const std::string name = "App" + std::to_string(i);
                const std::string id = "com.example.app" + std::to_string(i);
                const std::filesystem::path folder = i < appsInSubfolder ? applications / "Suite" : applications;
                const std::filesystem::path app = folder / (name + ".app");
                writeApp(app, id, name);
            }
            std::ofstream(base / ".complete") << "";
        }
        return layout;
    }();
    return fixture;
}

} // namespace bench::apps
