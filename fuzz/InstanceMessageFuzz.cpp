// The message a later start of the program hands to the running copy (`decodeOpenMessage`, then
// `openRequest`): any bytes end in an answer; a message that reads is at most `longestOpenMessage` bytes
// of UTF-8 items, each ended by a NUL, which written again (`encodeOpenMessage`) is the same message;
// one that does not read breaks one of those rules; what it asks to open is absolute files and ways in
// that read back as themselves.
//
// The input: the bytes the running copy receives on its socket.

#include "Uninstall/views/Intents/OpenRequest.h"
#include "fuzz/FuzzInput.h"
#include "platform/text/Unicode.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    const auto items = views::decodeOpenMessage(message);
    const bool wellFormed = size <= views::longestOpenMessage && platform::unicode::isValidUTF8(message) &&
                            (message.empty() || message.back() == '\0');
    fuzz::check(items.has_value() == wellFormed, "a message reads exactly when it keeps the rules");
    if (!items)
        return 0;
    fuzz::check(views::encodeOpenMessage(*items) == message, "a message read and written again is the same");

    const views::OpenRequest request = views::openRequest(*items);
    for (const ItemPath& file : request.files)
        fuzz::check(file.string().starts_with('/') && file.string().find('\0') == std::string::npos,
                    "a file to open is an absolute path without a NUL");
    for (const WayIn& wayIn : request.wayIns)
        fuzz::check(WayIn::parse(wayIn.url()) == wayIn, "a way in reads back as itself");
    fuzz::check(request.files.size() + request.wayIns.size() <= items->size(), "each item asks for one thing at most");
    return 0;
}
