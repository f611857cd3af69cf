// The package tool's answers, as the tool would write them: reading them never crashes; every receipt
// read is a package the tool listed, not Apple's own, with text that is UTF-8, listed files without
// empty lines, a record file only in the receipts folder, and paths below its prefix; a receipt is
// stored and read back as the same receipt.
//
// The input's parts: the answer to "--pkgs", then for each of the first listed packages its answer
// to "--pkg-info-plist" and to "--files". The answers are handed to the reader in place of runs of
// the tool, so that every input costs no process.

#include "bindings/receipts/PkgUtil.h"
#include "fuzz/FuzzInput.h"
#include "platform/json/JSON.h"
#include "platform/text/Unicode.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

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
    const auto listed = listedLines(parts[0]);
    // Answers for the first listed packages, in the order listed; a package listed twice keeps its first.
    std::map<std::pair<std::string, std::string>, std::string> answers;
    std::size_t next = 1;
    for (const auto& id : listed) {
        if (next >= parts.size())
            break;
        if (!answers.try_emplace({"--pkg-info-plist", id}, parts[next]).second)
            continue;
        if (next + 1 < parts.size())
            answers.try_emplace({"--files", id}, parts[next + 1]);
        next += 2;
    }
    const PkgUtil tool([&](const std::vector<std::string>& arguments) {
        std::string_view answer;
        if (arguments.size() == 1 && arguments[0] == "--pkgs")
            answer = parts[0];
        else if (arguments.size() == 2)
            if (const auto found = answers.find({arguments[0], arguments[1]}); found != answers.end())
                answer = found->second;
        return platform::Bytes(answer.begin(), answer.end());
    });

    const std::set<std::string> ids(listed.begin(), listed.end());
    for (const Receipt& receipt : tool.packages()) {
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
