// The program itself under a virtual X display, driven by keys from another X client: an app whose
// feed, on a local https server, offers a signed 2.0 is checked and updated from the updates area.
#include "TessaryKit/defaults/FileDefaults.h"
#include "Uninstall/app/tests/XTools.h"
#include "testsupport/Archives.h"
#include "testsupport/Ed25519Signer.h"
#include "testsupport/LocalServer.h"
#include "testsupport/TempFolder.h"
#include "testsupport/mac/DiskMac.h"
#include "testsupport/mac/FixtureMac.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Foo 1.0 on disk and the 2.0 in the archive both carry this text, so the team stays the same
// across the update.
constexpr const char* updatesTeamSidecar = R"({"team": "ABCD123456", "notarized": true})";

// Both versions share the identifier, the feed and the key; only the version differs, and it fills
// both version entries. The test later tells 1.0 from 2.0 by searching for the number inside its
// string element, so no space may come between them.
std::string updatesFooInfo(const std::string& version, const std::string& key)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>com.example.foo</string>"
           "<key>CFBundleName</key><string>Foo</string>"
           "<key>CFBundleShortVersionString</key><string>" +
           version + "</string><key>CFBundleVersion</key><string>" + version +
           "</string><key>SUFeedURL</key><string>https://example.test/appcast.xml</string>"
           "<key>SUPublicEDKey</key><string>" +
           key + "</string></dict></plist>\n";
}

} // namespace

TEST(EndToEnd, ChecksAndUpdatesAnAppFromTheUpdatesAreaByKeys)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "runs under a virtual X display (the xvfb run)";
    testsupport::TempFolder home;
    // The program accepts a --roots folder only inside the uninstall-fixtures cache below its home
    // folder, and runsAt makes home.path() that home; elsewhere it would stop at the start.
    const fs::path macFolder = home.path() / "Library/Caches/Tessary/uninstall-fixtures/endtoend/UpdatesMac";
    testsupport::FixtureMac mac;
    const uninstall::Roots roots = testsupport::DiskMac::write(mac, macFolder);
    const fs::path trash = roots.trash().string();
    fs::create_directories(trash);

    // Foo 1.0, whose feed offers a 2.0 signed with the key its information file names.
    testsupport::Ed25519Signer key;
    const fs::path foo = fs::path(roots.applications.front().string()) / "Foo.app";
    fs::create_directories(foo / "Contents/MacOS");
    fs::create_directories(foo / "Contents/Resources");
    std::ofstream(foo / "Contents/Info.plist") << updatesFooInfo("1.0", key.publicKey());
    std::ofstream(foo / "Contents/Resources/fixture-signature.json") << updatesTeamSidecar;
    std::ofstream(foo / "Contents/MacOS/Foo") << "#!/bin/sh\n";
    // An app that root owns is never replaced; the user's own app is.
    if (::geteuid() == 0) {
        (void)::lchown(foo.c_str(), 65534, 65534);
        // The iterator yields what lies inside Foo.app but not the bundle folder itself, which is
        // why that one is changed separately before. lchown acts on a link, not on what it points
        // to.
        for (const auto& entry : fs::recursive_directory_iterator(foo))
            (void)::lchown(entry.path().c_str(), 65534, 65534);
    }
    const fs::path archive = home.path() / "Foo-2.0.zip";
    archives::write(archive, archives::Format::zip,
                    {archives::folder("Foo.app/"), archives::folder("Foo.app/Contents/"),
                     archives::file("Foo.app/Contents/Info.plist", updatesFooInfo("2.0", key.publicKey())),
                     archives::file("Foo.app/Contents/Resources/fixture-signature.json", updatesTeamSidecar),
                     archives::file("Foo.app/Contents/MacOS/Foo", "#!/bin/sh\n")});
    // Read back from disk because the feed's length and signature must match the very bytes the
    // server hands out.
    const std::string bytes = testsupport::contentOf(archive);
    testsupport::LocalServer server;
    server.answer("/Foo-2.0.zip", testsupport::LocalServer::Answer::ok(bytes));
    // The feed names example.test, yet the requests reach this server: the program is started with
    // its port and its authority.
    server.answer("/appcast.xml",
                  testsupport::LocalServer::Answer::ok(
                      R"(<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">)"
                      R"(<channel><item><enclosure url="https://example.test/Foo-2.0.zip" sparkle:version="2.0" )"
                      R"(length=")" +
                      std::to_string(bytes.size()) + R"(" sparkle:edSignature=")" + key.sign(platform::bytesOf(bytes)) +
                      R"("/></item></channel></rss>)"));
    const fs::path authority = home.path() / "authority.pem";
    std::ofstream(authority) << testsupport::LocalServer::authorityPEM();
    // Update checks allowed, as the settings switch leaves them in the settings of the Mac's own home.
    tessary::FileDefaults(fs::path(roots.home.string()) / "Library/Preferences/com.kelvarine.tessary.uninstall.plist",
                          "uninstall")
        .setFlag("updates.enabled", true);
    // A file that lacks the 2.0 entry counts as 1.0, so the answer turns only when the new
    // information file is in place.
    const auto version = [&] {
        const std::string text = testsupport::contentOf(foo / "Contents/Info.plist");
        return text.find("<string>2.0</string>") != std::string::npos ? "2.0" : "1.0";
    };
    const auto requested = [&](const std::string& path) {
        for (const auto& request : server.requests())
            if (request.target == path)
                return true;
        return false;
    };

    // Declared after the server and the folders, so it is destroyed first: when an assertion
    // leaves the test early, QProcess kills the program before what it uses goes away.
    QProcess program;
    x_tools::runsAt(program, home.path());
    // The network switch takes a port and the path of the authority file in one value, such as
    // 40123:/tmp/home/authority.pem.
    program.start(UNINSTALL_PROGRAM,
                  {QStringLiteral("--roots"), QString::fromStdString(macFolder.string()),
                   QStringLiteral("--full-disk-access"), QStringLiteral("on"), QStringLiteral("--test-network"),
                   QString::number(server.port()) + QLatin1Char(':') + QString::fromStdString(authority.string())});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString window = x_tools::windowOf(program);
    ASSERT_FALSE(window.isEmpty()) << "the main window never showed\n" << program.readAllStandardError().toStdString();
    // Reading the error output empties it, so what was read is kept here for leftBehind to print
    // in front of the rest.
    QByteArray said;
    ASSERT_TRUE(x_tools::waitForSaid(program, said, "probe list", 60000)) << "the window never showed the loaded list\n"
                                                                          << said.toStdString();
    const auto keys = [&](const QStringList& names) { x_tools::typeInto(window, names, 60); };

    // Control-3 shows the updates area (no extension is known); Return is its Check Now, asked again
    // until the feed was fetched.
    ASSERT_TRUE(x_tools::waitFor(
        [&] {
            // Looked at before typing: once the report is in, Return starts the update, so no more
            // keys go out after the feed was fetched. waitFor asks every 50 ms, and keys that came
            // too early are typed again.
            if (!requested("/appcast.xml"))
                keys({QStringLiteral("ctrl+3"), QStringLiteral("Return")});
            return requested("/appcast.xml");
        },
        60000))
        << "the feed was never asked";
    // Return again is Update 1 App once the report is in.
    ASSERT_TRUE(x_tools::waitFor(
        [&] {
            // Repeated because nothing here shows when the report is ready; the request for the
            // archive is the sign that the press was taken.
            if (!requested("/Foo-2.0.zip"))
                keys({QStringLiteral("Return")});
            return requested("/Foo-2.0.zip");
        },
        60000))
        << "the update was never downloaded";
    // What a failed install left behind tells which of its steps ended it.
    const auto leftBehind = [&] {
        // Run only when an assertion fails, because googletest evaluates the streamed message only
        // then.
        std::string told = "\nrequests:";
        for (const auto& request : server.requests())
            told += " " + request.method + " " + request.target;
        for (const fs::path& folder : {fs::path(roots.applications.front().string()), trash}) {
            told += "\n" + folder.string() + ":";
            // With an error code, a folder that is missing or changes during the walk ends its
            // list instead of throwing and losing the message.
            std::error_code error;
            for (auto entry = fs::recursive_directory_iterator(folder, error);
                 !error && entry != fs::recursive_directory_iterator(); entry.increment(error))
                told += "\n  " + fs::relative(entry->path(), folder).string();
        }
        return told + "\nprogram's errors:\n" + (said + program.readAllStandardError()).toStdString();
    };
    ASSERT_TRUE(x_tools::waitFor([&] { return std::string(version()) == "2.0"; }, 60000))
        << "Foo stayed at 1.0" << leftBehind();
    // The new version takes the app's place first, and the old one goes to the Trash after it.
    const auto oldInTrash = [&] {
        // The name need only begin with Foo, so a copy renamed on its way in still counts; the 1.0
        // entry tells that it is the old one.
        for (const auto& item : fs::directory_iterator(trash))
            if (item.path().filename().string().starts_with("Foo") &&
                testsupport::contentOf(item.path() / "Contents/Info.plist").find("<string>1.0</string>") !=
                    std::string::npos)
                return true;
        return false;
    };
    // An expectation, not an assertion: the program is still asked to end below when this fails.
    EXPECT_TRUE(x_tools::waitFor(oldInTrash, 60000)) << "Foo 1.0 is not in the Mac's Trash" << leftBehind();
    program.terminate();
    program.waitForFinished(10000);
}
