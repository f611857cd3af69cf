// The Mac's hot keys file (com.apple.symbolichotkeys.plist): reading never crashes; the shortcuts a file
// reserves are those of its listed hot keys, none with a key code above 65534, and a file that lists
// none reserves none.
//
// The input: the file's content.

#include "TessaryUI/HotKeys/SystemShortcuts.h"
#include "fuzz/FuzzInput.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const std::string& file()
{
    static const std::string made = [] {
        char pattern[] = "/dev/shm/hotkeys-fuzz-XXXXXX";
        fuzz::check(::mkdtemp(pattern) != nullptr, "a temporary folder can be made");
        return std::string(pattern) + "/com.apple.symbolichotkeys.plist";
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace shortcuts = tessary::ui::SystemShortcuts;
    std::ofstream(file(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto reserved = shortcuts::reservedIn(file());
    const auto listed = shortcuts::symbolicHotKeys(file());
    if (!listed) {
        fuzz::check(reserved.empty(), "a file that lists no hot keys reserves nothing");
        return 0;
    }
    fuzz::check(reserved == shortcuts::reserved(*listed), "the shortcuts reserved are those of the listed hot keys");
    fuzz::check(reserved.size() <= listed->size(), "a hot key reserves one shortcut at most");
    for (const auto& shortcut : reserved)
        fuzz::check(shortcut.keyCode <= 65534, "no key code above 65534");
    return 0;
}
