#include "TessaryKit/files/OutputNaming.h"
#include "TessaryKit/files/SafeWrite.h"
#include "platform/files/Files.h"
#include "platform/system/ProcessInfo.h"
#include "testsupport/Environment.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
namespace OutputNaming = tessary::OutputNaming;
namespace SafeWrite = tessary::SafeWrite;
using tessary::SafeWriteError;

using testsupport::contentOf;
using testsupport::namesIn;

namespace {

// Names taken in a set, so a test says exactly which are.
struct Taken {
    std::set<fs::path> paths;
    bool operator()(const fs::path& path) const { return paths.contains(path); }
};

// Writes the text at the path it is given, and remembers where that was.
struct TextWriter {
    std::string text;
    fs::path* wrote = nullptr;
    void operator()(const fs::path& path) const
    {
        if (wrote)
            *wrote = path;
        std::ofstream(path) << text;
    }
};

} // namespace

TEST(OutputNaming, NumbersTheNameUntilItIsFree)
{
    const fs::path folder = "/Users/me/Documents";
    const Taken none;
    EXPECT_EQ(OutputNaming::named("Notes", "txt", folder, Taken{{folder / "Notes.txt", folder / "Notes 2.txt"}}),
              folder / "Notes 3.txt");
    EXPECT_EQ(OutputNaming::named("Notes", "", folder, none), folder / "Notes");
    EXPECT_EQ(OutputNaming::beside(folder / "Scan.pdf", "pdf", "redacted", std::nullopt, none),
              folder / "Scan redacted.pdf");
    EXPECT_EQ(OutputNaming::beside(folder / "Scan.pdf", "pdf", "redacted", std::nullopt,
                                   Taken{{folder / "Scan redacted.pdf"}}),
              folder / "Scan redacted 2.pdf");
    EXPECT_EQ(OutputNaming::beside(folder / "Scan.tar.gz", "txt", std::nullopt, fs::path("/tmp/out"), none),
              fs::path("/tmp/out/Scan.tar.txt"));

    // Never the source itself, even where the test calls its name free, whatever the case of its letters.
    EXPECT_EQ(OutputNaming::beside(folder / "Report.pdf", "pdf", std::nullopt, std::nullopt, none),
              folder / "Report 2.pdf");
    EXPECT_EQ(OutputNaming::beside(folder / "report.PDF", "pdf", std::nullopt, std::nullopt, none),
              folder / "report 2.pdf");
    EXPECT_EQ(OutputNaming::beside(folder / "./Report.pdf", "pdf", std::nullopt, folder / "sub/..", none),
              folder / "sub/../Report 2.pdf");
    EXPECT_EQ(OutputNaming::beside(folder / "R\u00C9SUM\u00C9.pdf", "pdf", std::nullopt, std::nullopt, none),
              folder / "R\u00C9SUM\u00C9 2.pdf");
    EXPECT_EQ(OutputNaming::beside(folder / "Report.pdf", "pdf", std::nullopt, std::nullopt,
                                   Taken{{folder / "Report 2.pdf"}}),
              folder / "Report 3.pdf");
}

TEST(SafeWrite, PlacesTheFinishedFileUnderAFreeName)
{
    testsupport::TempFolder base;
    const auto source = base.write("Documents/Report.pdf", "source");
    fs::path scratch;
    const auto saved = SafeWrite::beside(source, "pdf", std::nullopt, std::nullopt, TextWriter{"result", &scratch});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.value(), base / "Documents/Report 2.pdf");
    EXPECT_EQ(contentOf(saved.value()), "result");
    EXPECT_EQ(contentOf(source), "source");
    // The writer wrote elsewhere, in a work folder that is gone now.
    EXPECT_EQ(scratch.filename(), "out.pdf");
    EXPECT_NE(scratch.parent_path(), base / "Documents");
    EXPECT_FALSE(fs::exists(scratch.parent_path()));

    // A destination that does not exist yet is made.
    const auto made = SafeWrite::named("Notes", "txt", base / "New/Deeper", TextWriter{"notes"});
    ASSERT_TRUE(made);
    EXPECT_EQ(made.value(), base / "New/Deeper/Notes.txt");
    const auto second = SafeWrite::named("Notes", "txt", base / "New/Deeper", TextWriter{"more"});
    EXPECT_EQ(second.value(), base / "New/Deeper/Notes 2.txt");
    EXPECT_EQ(contentOf(made.value()), "notes");
}

TEST(SafeWrite, AFailedWriteLeavesTheDestinationAsItWas)
{
    testsupport::TempFolder base;
    const auto folder = base.folder("Out");
    base.write("Out/Kept.txt", "kept");
    fs::path scratch;

    // The writer's own error reaches the caller as it was thrown.
    EXPECT_THROW(SafeWrite::named("Result", "txt", folder,
                                  [&](const fs::path& path) {
                                      scratch = path;
                                      std::ofstream(path) << "half";
                                      throw std::out_of_range("page 9 of 4");
                                  }),
                 std::out_of_range);
    EXPECT_FALSE(fs::exists(scratch.parent_path()));
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"Kept.txt"});

    // A writer that writes nothing.
    const auto nothing = SafeWrite::named("Result", "txt", folder, [&](const fs::path& path) { scratch = path; });
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error(), SafeWriteError::cantSave);
    EXPECT_FALSE(fs::exists(scratch.parent_path()));
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"Kept.txt"});

    // A file where the destination folder should be.
    const auto blocked = SafeWrite::named("Result", "txt", base / "Out/Kept.txt/inner", TextWriter{"x", &scratch});
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error(), SafeWriteError::cantSave);
    EXPECT_EQ(contentOf(base / "Out/Kept.txt"), "kept");
}

TEST(SafeWrite, TakesTheNextNameWhenAnotherItemTakesItsFirst)
{
    testsupport::TempFolder base;
    const auto folder = base.folder("Out");
    int asked = 0;
    // Between the namer's look and the move, another writer takes the name it chose.
    const SafeWrite::Namer racing = [&](const OutputNaming::Exists& exists) {
        const auto name = OutputNaming::named("Scan", "pdf", folder, exists);
        if (++asked == 2)
            std::ofstream(name) << "theirs";
        return name;
    };
    const auto saved = SafeWrite::write(folder, racing, TextWriter{"ours"});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.value(), folder / "Scan 2.pdf");
    EXPECT_EQ(contentOf(folder / "Scan.pdf"), "theirs");
    EXPECT_EQ(contentOf(folder / "Scan 2.pdf"), "ours");
    EXPECT_EQ(asked, 3);

    // A dangling link holds its name: the result goes past it at once.
    fs::create_symlink(base / "nowhere", folder / "Link.txt");
    EXPECT_EQ(SafeWrite::named("Link", "txt", folder, TextWriter{"x"}).value(), folder / "Link 2.txt");

    // A name taken again at every attempt is given up after 50.
    int calls = 0;
    const SafeWrite::Namer neverFree = [&](const OutputNaming::Exists& exists) {
        ++calls;
        const auto name = OutputNaming::named("Busy", "txt", folder, exists);
        if (calls > 1)
            std::ofstream(name) << "theirs";
        return name;
    };
    const auto givenUp = SafeWrite::write(folder, neverFree, TextWriter{"ours"});
    ASSERT_FALSE(givenUp);
    EXPECT_EQ(givenUp.error(), SafeWriteError::cantSave);
    EXPECT_EQ(calls, 51);
    EXPECT_EQ(contentOf(folder / "Busy 50.txt"), "theirs");
    EXPECT_FALSE(fs::exists(folder / "Busy 51.txt"));
}

TEST(SafeWrite, WorksOnTheDestinationsVolume)
{
    testsupport::TempFolder base;
    // Beside the temporary folder, the work folder lies in it.
    const auto work = SafeWrite::workFolder(base / "Not/Yet");
    ASSERT_TRUE(work);
    EXPECT_EQ(work.value().parent_path(), fs::path(platform::process::temporaryFolder()));
    EXPECT_EQ(fs::status(work.value()).permissions(), fs::perms::owner_all);
    fs::remove(work.value());

    // On another volume, a hidden folder in the nearest folder that exists, so the final move never
    // copies.
    if (!fs::is_directory("/dev/shm"))
        GTEST_SKIP() << "no second volume here";
    std::unique_ptr<testsupport::TempFolder> other;
    {
        const testsupport::ScopedEnvironment memory{{"TMPDIR", "/dev/shm"}};
        other = std::make_unique<testsupport::TempFolder>();
    }
    if (platform::files::device(other->string(), true) == platform::files::device(base.string(), true))
        GTEST_SKIP() << "no second volume here";
    const auto far = SafeWrite::workFolder(other->path() / "Not/Yet");
    ASSERT_TRUE(far);
    EXPECT_EQ(far.value().parent_path(), other->path());
    EXPECT_EQ(far.value().filename().string().front(), '.');
    fs::remove(far.value());

    fs::path scratch;
    const auto saved = SafeWrite::named("Far", "txt", other->path() / "Out", TextWriter{"far", &scratch});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.value(), other->path() / "Out/Far.txt");
    EXPECT_EQ(scratch.parent_path().parent_path(), other->path());
    EXPECT_EQ(namesIn(other->path()), std::vector<std::string>{"Out"});

    // No folder of the destination's path can take a work folder: nothing is saved.
    EXPECT_FALSE(SafeWrite::workFolder(other->path() / "Out/Far.txt/inner"));
}
