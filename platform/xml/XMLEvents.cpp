#include "platform/xml/XMLEvents.h"

#include <expat.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace platform::xml {

namespace {

// An encoding ICU knows as one byte a character, as expat takes an encoding it does not know itself:
// the character of each byte, or -1 for a byte that is none. Expat refuses a map that does not keep
// ASCII's bytes, where the document's markup would read as something else.
int XMLCALL singleByteEncoding(void*, const XML_Char* name, XML_Encoding* info)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(name, &status), ucnv_close);
    if (U_FAILURE(status) || ucnv_getMaxCharSize(converter.get()) != 1)
        return XML_STATUS_ERROR;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return XML_STATUS_ERROR;
    for (int byte = 0; byte < 256; ++byte) {
        ucnv_reset(converter.get());
        const char in[] = {static_cast<char>(byte)};
        const char* source = in;
        UChar out[4];
        UChar* target = out;
        status = U_ZERO_ERROR;
        ucnv_toUnicode(converter.get(), &target, out + 4, &source, in + 1, nullptr, true, &status);
        const auto units = target - out;
        info->map[byte] = -1;
        if (U_FAILURE(status) || units == 0 || units > 2)
            continue;
        if (units == 1)
            info->map[byte] = out[0];
        else if (U16_IS_LEAD(out[0]) && U16_IS_TRAIL(out[1]))
            info->map[byte] = static_cast<int>(U16_GET_SUPPLEMENTARY(out[0], out[1]));
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

void XMLCALL noteEncoding(void* data, const XML_Char*, const XML_Char* encoding, int)
{
    if (encoding)
        *static_cast<std::string*>(data) = encoding;
}

// The encoding the declaration at the start of the document names, as expat reads it there; empty when
// there is none.
std::string declaredEncoding(std::string_view document)
{
    if (!document.starts_with("<?xml"))
        return {};
    const auto end = document.find("?>");
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                              XML_ParserFree);
    if (end == std::string_view::npos || !parser)
        return {};
    std::string name;
    XML_SetUserData(parser.get(), &name);
    XML_SetXmlDeclHandler(parser.get(), noteEncoding);
    (void)XML_Parse(parser.get(), document.data(), static_cast<int>(std::min<std::size_t>(end + 2, INT_MAX)),
                    XML_FALSE);
    return name;
}

bool isLatin1(std::string_view name)
{
    constexpr std::string_view latin1 = "ISO-8859-1";
    return std::ranges::equal(name, latin1,
                              [](char a, char b) { return (a >= 'a' && a <= 'z' ? char(a - 'a' + 'A') : a) == b; });
}

// How expat is to take a document. Expat reads ISO-8859-1 by a table of its own, which counts ª, µ and
// º for letters of names; XML has no such name characters, and the tables of Unicode by which expat
// reads any other encoding know that. A document that declares ISO-8859-1 is therefore told to expat
// under another of the encoding's names, which only `singleByteEncoding` knows; it follows a byte order
// mark of UTF-8 no further, so the reading starts after one.
struct Taking {
    const char* encoding = nullptr;
    std::size_t skipped = 0;
};

Taking takingOf(std::string_view document, Encoding encoding)
{
    if (encoding == Encoding::utf8)
        return {.encoding = "UTF-8"};
    constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
    const std::size_t mark = document.starts_with(utf8Mark) ? utf8Mark.size() : 0;
    if (isLatin1(declaredEncoding(document.substr(mark))))
        return {.encoding = "latin1", .skipped = mark};
    return {};
}

} // namespace

// One reading of a document by expat, which gives its events to `events`.
class Reading {
public:
    Reading(Events& events, Taking taking)
        : parser_(XML_ParserCreate(taking.encoding), XML_ParserFree), events_(&events), skipped_(taking.skipped)
    {
        if (!parser_)
            return;
        XML_SetUserData(parser_.get(), this);
        XML_SetUnknownEncodingHandler(parser_.get(), singleByteEncoding, nullptr);
        XML_SetXmlDeclHandler(parser_.get(), declared);
        XML_SetElementHandler(parser_.get(), started, ended);
        XML_SetCharacterDataHandler(parser_.get(), text);
    }

    Result<void, Fault> read(std::string_view document)
    {
        if (!parser_)
            return Fault{.what = "out of memory"};
        // Expat takes at most INT_MAX bytes at a time; the places it tells count from the first.
        constexpr std::size_t piece = std::size_t{1} << 30;
        std::size_t at = skipped_;
        do {
            const std::size_t length = std::min(piece, document.size() - at);
            const bool last = at + length == document.size();
            if (XML_Parse(parser_.get(), document.data() + at, static_cast<int>(length), last) != XML_STATUS_OK)
                return Fault{.what = refusal_ ? refusal_ : XML_ErrorString(XML_GetErrorCode(parser_.get())),
                             .line = static_cast<std::size_t>(XML_GetCurrentLineNumber(parser_.get())),
                             .column = static_cast<std::size_t>(XML_GetCurrentColumnNumber(parser_.get())) + 1};
            at += length;
        } while (at < document.size());
        return {};
    }

private:
    static Reading& of(void* data) { return *static_cast<Reading*>(data); }

    void place()
    {
        const XML_Index offset = XML_GetCurrentByteIndex(parser_.get());
        const int length = XML_GetCurrentByteCount(parser_.get());
        events_->place_ = {.offset = skipped_ + (offset < 0 ? 0 : static_cast<std::size_t>(offset)),
                           .length = length < 0 ? 0 : static_cast<std::size_t>(length)};
    }

    // Expat takes the version of the declaration without looking at it, and an encoding's name as it
    // stands where it was told the encoding; XML 1.0 allows "1." and digits, and names of ASCII letters,
    // digits, ".", "_" and "-" that begin with a letter.
    static void XMLCALL declared(void* data, const XML_Char* version, const XML_Char* encoding, int)
    {
        Reading& reading = of(data);
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        const std::string_view number = version ? version : "1.0";
        if (number.size() < 3 || !number.starts_with("1.") || !std::all_of(number.begin() + 2, number.end(), isDigit))
            reading.refusal_ = "version of XML other than 1.x";
        const std::string_view name = encoding ? encoding : "UTF-8";
        if (name.empty() || !isLetter(name[0]) || !std::all_of(name.begin(), name.end(), [&](char c) {
                return isLetter(c) || isDigit(c) || c == '.' || c == '_' || c == '-';
            }))
            reading.refusal_ = "name of an encoding that is no name";
        if (reading.refusal_)
            XML_StopParser(reading.parser_.get(), XML_FALSE);
    }

    static void XMLCALL started(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        Reading& reading = of(data);
        reading.attributes_.clear();
        for (const XML_Char** pair = attributes; *pair; pair += 2)
            reading.attributes_.push_back({pair[0], pair[1]});
        reading.place();
        reading.events_->start(name, reading.attributes_);
    }

    static void XMLCALL ended(void* data, const XML_Char* name)
    {
        Reading& reading = of(data);
        reading.place();
        reading.events_->end(name);
    }

    static void XMLCALL text(void* data, const XML_Char* characters, int length)
    {
        Reading& reading = of(data);
        reading.place();
        reading.events_->characters(std::string_view(characters, static_cast<std::size_t>(length)));
    }

    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser_;
    Events* events_;
    // The bytes of the document before what expat reads.
    std::size_t skipped_ = 0;
    std::vector<Attribute> attributes_;
    const char* refusal_ = nullptr;
};

Result<void, Fault> replay(std::string_view document, Events& events, Encoding encoding)
{
    // Expat follows a byte order mark of UTF-16 even where it was told the encoding.
    if (encoding == Encoding::utf8 && (document.starts_with("\xFF\xFE") || document.starts_with("\xFE\xFF")))
        return Fault{.what = "not UTF-8", .line = 1, .column = 1};
    return Reading(events, takingOf(document, encoding)).read(document);
}

} // namespace platform::xml
