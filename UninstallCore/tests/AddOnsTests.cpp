/*
 * Runs the add-on scan over a made-up Mac and compares the result with literal lists, so the order
 * of what is found counts as much as the content. A case first plants bundles, links and stray
 * items under the fixture's libraries, then hands the fixture's roots, file system and bundle
 * reader to `AddOns::scan`. The closing case turns from scanning to how kinds are written and read
 * as text.
 */
#include "UninstallCore/addons/AddOns.h"
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "platform/json/JSON.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

using namespace uninstall;
using testsupport::FixtureMac;

namespace {

/// "kind path" for each add-on, with " (view only)" where it is.
std::vector<std::string> described(const std::vector<AddOn>& addOns)
{
    std::vector<std::string> lines;
    for (const AddOn& addOn : addOns)
        lines.push_back(std::string(rawValue(addOn.kind)) + " " + addOn.identity.path.string() +
                        (addOn.viewOnly ? " (view only)" : ""));
    return lines;
}

} // namespace

TEST(AddOns, ScansThePlugInFoldersOfTheThreeLibraries)
{
    FixtureMac mac;
    const ItemPath user = mac.roots().homeLibrary();
    const ItemPath local = mac.roots().localLibrary;
    const ItemPath system = mac.roots().systemLibrary();
    const auto plugIn = [&](const ItemPath& library, const std::string& below, const std::string& id) {
        return mac.bundle(library.appending(below), id).path();
    };
    // The same identifier is planted again in the local library below, and both copies are
    // expected: the scan does not merge add-ons by identifier.
    const ItemPath synth = plugIn(user, "Audio/Plug-Ins/Components/Synth.component", "com.example.synth");
    plugIn(user, "Audio/Plug-Ins/VST3/Synth.vst3", "com.example.synth.vst3");
    plugIn(local, "Audio/Plug-Ins/Components/Synth.component", "com.example.synth");
    plugIn(local, "QuickLook/Viewer.qlgenerator", "com.example.viewer");
    plugIn(local, "PreferencePanes/Pane.prefPane", "com.example.pane");
    plugIn(system, "Spotlight/Mail.mdimporter", "com.apple.mail.importer");
    plugIn(system, "Mail/Bundles/Tidy.mailbundle", "com.example.tidy");
    // The pane is expected once, at its local path, although the home library's results come
    // first: the link is not reported as a second add-on.
    mac.link(user.appending("PreferencePanes/Pane.prefPane"),
             local.appending("PreferencePanes/Pane.prefPane").string());
    // A plain file, a bundle folder with nothing in it and a bundle in a folder the scan does not
    // search must all be missing from the result.
    mac.file(user.appending("Screen Savers/Notes.txt"));
    mac.folder(user.appending("Screen Savers/Empty.saver"));
    plugIn(mac.roots().home, "Library/Unknown/Stray.bundle", "com.example.stray");

    // Home comes first, then local, then system. Within the local library the pane and the viewer
    // precede the audio unit, so sorting by path, which puts "Audio" first, would fail here.
    const auto addOns = AddOns::scan(mac.roots(), *mac.fs(), mac.reader());
    EXPECT_EQ(described(addOns), (std::vector<std::string>{
                                     "audioUnit " + synth.string(),
                                     "vst3 " + user.string() + "/Audio/Plug-Ins/VST3/Synth.vst3",
                                     "preferencePane " + local.string() + "/PreferencePanes/Pane.prefPane",
                                     "quickLook " + local.string() + "/QuickLook/Viewer.qlgenerator",
                                     "audioUnit " + local.string() + "/Audio/Plug-Ins/Components/Synth.component",
                                     "spotlight " + system.string() + "/Spotlight/Mail.mdimporter (view only)",
                                     "mailBundle " + system.string() + "/Mail/Bundles/Tidy.mailbundle (view only)",
                                 }));

    // Apart from `source`, the identity is exactly what the reader returns for the bundle.
    auto expected = *mac.reader().read(synth);
    expected.source = AppSource::addOn;
    EXPECT_EQ(addOns.front(), (AddOn{expected, AddOn::Kind::audioUnit, false}));
}

TEST(AddOns, FindsEverythingViewOnlyWhenTheSystemIsTheRoot)
{
    FixtureMac mac;
    mac.bundle(mac.roots().homeLibrary().appending("Widgets/Clock.wdgt"), "com.example.clock");
    Roots roots = mac.roots();
    // The widget lies in the home library, yet with "/" as the system root it too lies below that
    // root and becomes view only.
    roots.system = ItemPath("/");
    const auto addOns = AddOns::scan(roots, *mac.fs(), mac.reader());
    ASSERT_EQ(addOns.size(), 1u);
    EXPECT_EQ(addOns.front().kind, AddOn::Kind::widget);
    EXPECT_TRUE(addOns.front().viewOnly);
}

TEST(AddOns, FindsNothingOnAnEmptyMac)
{
    FixtureMac mac;
    // The roots still name the fixture's folders, but none exists in this file system; missing
    // folders must count as empty.
    const auto empty = std::make_shared<MemoryFileSystem>(FixtureMac::defaultNow());
    EXPECT_TRUE(AddOns::scan(mac.roots(), *empty, mac.reader()).empty());
}

TEST(AddOns, CodesKindsByTheirCaseNames)
{
    for (const AddOn::Kind kind : allAddOnKinds) {
        EXPECT_EQ(addOnKindNamed(rawValue(kind)), kind);
        EXPECT_EQ(platform::JSON(kind).get<AddOn::Kind>(), kind);
    }
    EXPECT_EQ(platform::json::dump(platform::JSON(AddOn::Kind::coreAudio)), R"("coreAudio")");
    // Names are matched by letter case. An unknown name gives nothing from the lookup but an
    // exception from JSON decoding.
    EXPECT_FALSE(addOnKindNamed("AudioUnit"));
    EXPECT_THROW(platform::JSON("plugin").get<AddOn::Kind>(), platform::DecodingError);
}
