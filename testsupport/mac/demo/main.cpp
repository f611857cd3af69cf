// uninstall-demo-mac <folder>: lays a Mac to try the uninstaller on below the folder, which must not
// exist yet: a dozen apps with their settings, caches, containers, launch agents and installer receipts;
// an Apple app, an app that cannot run here, two copies of one app, the uninstaller itself, the leftovers
// of apps removed long ago, installers, a browser extension, an app in the Trash and the file that shows
// Full Disk Access granted.
#include "testsupport/mac/DiskMac.h"
#include "testsupport/mac/FixtureMac.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

using testsupport::FixtureMac;
using uninstall::ItemPath;

struct DemoApp {
    const char* name;
    const char* id;
    const char* version;
};

constexpr DemoApp demoApps[] = {
    {.name = "Notesmith", .id = "com.example.notesmith", .version = "3.2"},
    {.name = "Pixel Forge", .id = "com.example.pixelforge", .version = "1.8.1"},
    {.name = "Tunebox", .id = "com.example.tunebox", .version = "5.0"},
    {.name = "Mailbird", .id = "com.example.mailbird", .version = "2.4"},
    {.name = "Clipwise", .id = "com.example.clipwise", .version = "0.9"},
    {.name = "Skyline VPN", .id = "com.example.skylinevpn", .version = "4.1"},
    {.name = "Draftboard", .id = "com.example.draftboard", .version = "12.0"},
    {.name = "Photon", .id = "com.example.photon", .version = "2.0"},
    {.name = "Terminus", .id = "com.example.terminus", .version = "1.1"},
};

void layDemo(FixtureMac& mac)
{
    for (const DemoApp& app : demoApps) {
        const std::string id = app.id;
        mac.app(app.name, id)
            .info("CFBundleName", std::string(app.name))
            .info("CFBundleShortVersionString", std::string(app.version))
            .executable(app.name, {"arm64", "x86_64"});
        mac.plist(mac.userLibrary("Preferences/" + id + ".plist"), {{"LastWindow", std::string("main")}});
        mac.file(mac.userLibrary("Caches/" + id + "/Cache.db"), std::string(4096, 'c'));
        mac.file(mac.userLibrary("Application Support/" + std::string(app.name) + "/settings.json"), "{}");
        mac.file(mac.userLibrary("Saved Application State/" + id + ".savedState/windows.plist"));
    }
    mac.containerMetadata("com.example.notesmith", "com.example.notesmith");
    mac.file(mac.userLibrary("Containers/com.example.notesmith/Data/Documents/Welcome.txt"), "Hello");
    mac.plist(mac.userLibrary("LaunchAgents/com.example.skylinevpn.agent.plist"),
              {{"Label", std::string("com.example.skylinevpn.agent")}});
    mac.app("Skyline VPN Helper", "com.example.skylinevpn.helper").launchAgent("com.example.skylinevpn.helper");
    mac.receipt("com.example.skylinevpn.pkg", std::vector<std::string>{"Applications/Skyline VPN.app"});
    mac.receipt("com.example.tunebox.pkg", std::vector<std::string>{"Applications/Tunebox.app"});

    // An Apple app, which is only shown, and an app built for a processor this Mac does not have.
    mac.app("Safari", "com.apple.Safari").executable("Safari", {"arm64"});
    mac.app("Old Scanner", "com.example.oldscanner").executable("Old Scanner", {"ppc"});
    // Two copies of one app, one in the user's own Applications folder.
    mac.app("Quill", "com.example.quill").info("CFBundleShortVersionString", std::string("2.0")).executable("Quill");
    mac.userApp("Quill", "com.example.quill")
        .info("CFBundleShortVersionString", std::string("1.4"))
        .executable("Quill");
    // The uninstaller itself.
    mac.app("Uninstall", "com.kelvarine.tessary.uninstall").executable("Uninstall");

    // What apps removed long ago left behind, and installers still lying about.
    mac.file(mac.userLibrary("Preferences/com.example.goneapp.plist"));
    mac.file(mac.userLibrary("Caches/com.example.goneapp/data.bin"), std::string(65536, 'g'));
    mac.file(mac.userLibrary("Application Support/Gone App/library.db"), std::string(8192, 'g'));
    mac.file(mac.roots().home.appending("Downloads/Notesmith-3.2.dmg"), std::string(16384, 'd'));
    mac.file(mac.roots().home.appending("Downloads/Tunebox Installer.pkg"), std::string(8192, 'p'));

    // A Chrome extension and an app in the Trash.
    mac.chromiumExtension(uninstall::Browser::chrome, "Default", "aapbdbdomjkkjkaonfhkkikfgjllcleb", "2.0.13",
                          R"({"name": "Translate Helper", "version": "2.0.13", "manifest_version": 3})");
    mac.trashedApp("Scratchpad.app", "com.example.scratchpad", std::string("Scratchpad"));

    // The version of macOS this Mac runs, which the update checks and the report for support read.
    mac.plist(mac.roots().system.appending("Library/CoreServices/SystemVersion.plist"),
              {{"ProductName", std::string("macOS")}, {"ProductVersion", std::string("26.1")}});

    // Full Disk Access shows as granted when this file can be opened.
    mac.file(mac.localLibrary("Application Support/com.apple.TCC/TCC.db"), "probe");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: uninstall-demo-mac <folder>\n");
        return 2;
    }
    const std::filesystem::path onto = argv[1];
    if (std::filesystem::exists(onto)) {
        std::fprintf(stderr, "uninstall-demo-mac: %s exists already\n", argv[1]);
        return 1;
    }
    FixtureMac mac("/Mac");
    layDemo(mac);
    std::filesystem::create_directories(onto);
    testsupport::DiskMac::write(mac, onto);
    // Run by root, the apps would all be root's, as apps only an administrator may remove are: the apps
    // a user installed in the Applications folders belong to another user, as on a Mac (Apple's stay).
    if (::geteuid() == 0) {
        for (const ItemPath& folder : mac.roots().applications) {
            const auto onDisk = testsupport::DiskMac::onDisk(folder, ItemPath("/Mac"), onto);
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(onDisk.string(), error))
                if (entry.path().extension() == ".app" && entry.path().filename() != "Safari.app" &&
                    ::chown(entry.path().c_str(), 65534, 65534) != 0)
                    std::fprintf(stderr, "uninstall-demo-mac: cannot give %s to another user\n", entry.path().c_str());
        }
    }
    std::printf("%s\n", onto.c_str());
    return 0;
}
