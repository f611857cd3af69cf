// String tables from outside (a translator's files in a resource bundle): loading never crashes; a
// text is the table's entry with the values put in when the entry takes the same values as the
// English default, and the English default otherwise; formats take values only literally.
//
// The input's parts: the German table, the French table, an English default, then a text value.
// Both tables are loaded under either rule for entries that are not texts.

#include "fuzz/FuzzInput.h"
#include "platform/json/JSON.h"
#include "platform/resources/StringTable.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path& tableBundle()
{
    static const fs::path folder = [] {
        char pattern[] = "/tmp/strings-fuzz-XXXXXX";
        fuzz::check(::mkdtemp(pattern) != nullptr, "a temporary folder can be made");
        fs::create_directories(fs::path(pattern) / "de.lproj");
        fs::create_directories(fs::path(pattern) / "fr.lproj");
        return fs::path(pattern);
    }();
    return folder;
}

void writeTable(const fs::path& path, std::string_view content)
{
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform;
    const auto parts = fuzz::parts(data, size);
    const auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };
    const fs::path& folder = tableBundle();
    writeTable(folder / "de.lproj/Localizable.json", part(0));
    writeTable(folder / "fr.lproj/Localizable.json", part(1));
    const std::string english(parts.size() > 2 ? part(2) : std::string_view("%@ of %lld"));
    const std::string textValue(part(3));
    const format::Value values[] = {textValue, std::int64_t{-42}, std::string_view("%@"), std::int64_t{7}};

    // The keys to look up: those of the first table, and one no table has.
    std::vector<std::string> keys{"no such key"};
    if (const auto json = json::parse(part(0)); json && json->is_object())
        for (const auto& [key, value] : json->items())
            keys.push_back(key);

    const ResourceBundle bundle(folder.string());
    const std::string languages[] = {"de", "fr"};
    for (const auto rule : {NonTextEntry::spoilsTable, NonTextEntry::isSkipped}) {
        const StringTable table = StringTable::load(bundle, languages, rule);
        for (const auto& key : keys) {
            const std::string text = table.text(key, english, values);
            const auto entry = table.entry(key);
            if (entry && format::takesSameValues(*entry, english))
                fuzz::check(text == format::substitute(*entry, values), "a fitting entry is used");
            else
                fuzz::check(text == format::substitute(english, values), "the English default stands in");
        }
    }
    (void)format::placeholders(english);
    return 0;
}
