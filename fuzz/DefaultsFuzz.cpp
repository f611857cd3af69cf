// The settings file (`FileDefaults`): reading never crashes; whatever the file held, a change is saved,
// and the file then reads back as a dictionary holding the change and every other value the store kept;
// a text is kept only when it can be written, and never stops a later change from being saved.
//
// The input's parts: the file's content, then texts to set under a key of their own.

#include "TessaryKit/defaults/FileDefaults.h"
#include "fuzz/FuzzInput.h"
#include "platform/log/Log.h"
#include "platform/text/Unicode.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

const fs::path& folder()
{
    static const fs::path made = [] {
        // In memory where the system has it: every change is written and flushed to the disk.
        char pattern[] = "/dev/shm/defaults-fuzz-XXXXXX";
        fuzz::check(::mkdtemp(pattern) != nullptr, "a temporary folder can be made");
        // The store logs what it drops; thousands of runs would flood the output.
        (void)platform::log::setSink([](const platform::LogEntry&) {});
        return fs::path(pattern);
    }();
    return made;
}

bool writable(std::string_view text)
{
    return text.find('\0') == std::string_view::npos && platform::unicode::isValidUTF8(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using tessary::FileDefaults;
    const auto parts = fuzz::parts(data, size);
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder(), ignored))
        fs::remove_all(entry.path(), ignored);
    const fs::path file = folder() / "defaults.plist";
    std::ofstream(file, std::ios::binary).write(parts[0].data(), static_cast<std::streamsize>(parts[0].size()));

    FileDefaults store(file, "fuzz");
    fuzz::check(store.writes(), "a file that reads is written again");
    store.setFlag("fuzz.flag", true);
    const auto first = FileDefaults::load(file, "fuzz");
    fuzz::check(first.value.has_value(), "a change is saved, whatever the file held");
    fuzz::check(first.value->at("fuzz.flag") == platform::PlistValue(true), "the file holds the change");

    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string key = "fuzz.text." + std::to_string(i);
        store.setString(key, std::string(parts[i]));
        const bool kept = store.string(key) == std::string(parts[i]);
        fuzz::check(kept == writable(parts[i]), "a text is kept exactly when it can be written");
    }
    store.setFlag("fuzz.flag", false);
    const FileDefaults again(file, "fuzz");
    fuzz::check(again.flag("fuzz.flag") == false, "a text that cannot be written never stops a later change");
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string key = "fuzz.text." + std::to_string(i);
        fuzz::check(again.string(key) == store.string(key), "every text kept reads back from the file");
    }
    const auto last = FileDefaults::load(file, "fuzz");
    fuzz::check(last.value.has_value(), "the file still reads");
    std::set<std::string> expected;
    for (const auto& [key, value] : *first.value)
        expected.insert(key);
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (writable(parts[i]))
            expected.insert("fuzz.text." + std::to_string(i));
    std::set<std::string> found;
    for (const auto& [key, value] : *last.value)
        found.insert(key);
    fuzz::check(found == expected, "the file holds what the store kept, and nothing of what it dropped");
    return 0;
}
