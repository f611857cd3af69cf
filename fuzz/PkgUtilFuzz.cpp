// The package tool's answers, given by a stand-in for the tool that prints whatever it is handed:
// reading them never crashes; every receipt read is a package the tool listed, not Apple's own, with
// text that is UTF-8, listed files without empty lines, a record file only in the receipts folder,
// and paths below its prefix; a receipt is stored and read back as the same receipt.
//
// The input's parts: the answer to "--pkgs", then for each of the first listed packages its answer
// to "--pkg-info-plist" and to "--files".

#include "bindings/receipts/PkgUtil.h"
#include "fuzz/FuzzInput.h"
#include "platform/json/JSON.h"
#include "platform/text/Unicode.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

/// A folder holding a link named "pkgutil" to the stand-in; the stand-in answers from the files there.
const fs::path& toolFolder()
{
    static const fs::path folder = [] {
        char pattern[] = "/tmp/pkgutil-fuzz-XXXXXX";
        fuzz::check(::mkdtemp(pattern) != nullptr, "a temporary folder can be made");
        const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path() / "fuzz-tools" / "pkgutil";
        fs::create_symlink(tool, fs::path(pattern) / "pkgutil");
        return fs::path(pattern);
    }();
    return folder;
}

void writeAnswer(const fs::path& path, std::string_view content)
{
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::vector<std::string> listedLines(std::string_view text)
{
    const std::string repaired = platform::unicode::repaired(text);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < repaired.size()) {
        const std::size_t end = std::min(repaired.find('\n', start), repaired.size());
        if (end > start)
            lines.push_back(repaired.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const auto parts = fuzz::parts(data, size);
    const fs::path& folder = toolFolder();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.path().filename() != "pkgutil")
            fs::remove_all(entry.path(), ignored);

    writeAnswer(folder / "pkgs", parts[0]);
    const auto listed = listedLines(parts[0]);
    // Answers for the first packages whose names, "/" and ".." and all, name a file inside the folder.
    std::size_t next = 1;
    for (const auto& id : listed) {
        if (next >= parts.size())
            break;
        const fs::path answer = folder / (id + ".plist");
        const fs::path normal = answer.lexically_normal();
        if (id.size() > 200 || id.find('\0') != std::string::npos || id.starts_with("/") ||
            normal.parent_path().string().rfind(folder.string(), 0) != 0 || normal.filename() == "pkgutil.plist")
            continue;
        fs::create_directories(answer.parent_path(), ignored);
        writeAnswer(answer, parts[next]);
        if (next + 1 < parts.size())
            writeAnswer(folder / (id + ".files"), parts[next + 1]);
        next += 2;
    }

    const std::set<std::string> ids(listed.begin(), listed.end());
    for (const Receipt& receipt : PkgUtil((folder / "pkgutil").string()).packages()) {
        fuzz::check(ids.contains(receipt.id) && !receipt.id.starts_with("com.apple."),
                    "a receipt is a listed package, not Apple's own");
        fuzz::check(platform::unicode::isValidUTF8(receipt.version) &&
                        platform::unicode::isValidUTF8(receipt.prefix.string()),
                    "a receipt's texts are UTF-8");
        for (const auto& file : receipt.files)
            fuzz::check(!file.empty() && platform::unicode::isValidUTF8(file), "listed files are UTF-8 lines");
        fuzz::check(!receipt.path || receipt.path->parent() == ItemPath("/var/db/receipts"),
                    "a receipt's record file lies in the receipts folder");
        for (const ItemPath& path : receipt.paths())
            fuzz::check(!hasDotParts(path.string()), "a receipt's paths have no dot parts");
        fuzz::check(platform::decodeJSON<Receipt>(platform::encodeJSON(receipt)) == receipt,
                    "a receipt is stored and read back the same");
    }
    return 0;
}
