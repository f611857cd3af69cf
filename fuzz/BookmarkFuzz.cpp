// Bookmark data from outside (the items of the recent-applications list): reading the recorded path
// never crashes, reads only within the bytes, and gives a path no longer than its bound.

#include "fuzz/FuzzInput.h"
#include "platform/files/BookmarkData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = platform::bookmark::path(platform::Bytes(data, data + size));
    if (!path)
        return 0;
    fuzz::check(path->starts_with("/"), "a bookmark's path starts at the root");
    fuzz::check(path->size() <= 4 * size, "a bookmark's path is at most four times as long as its bytes");
    return 0;
}
