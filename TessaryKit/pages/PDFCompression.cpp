/*
 * Builds the table of stored names for the compression levels from the same list that declares the
 * enum, so names and values keep one order, and derives listing and JSON conversion from it.
 */
#include "TessaryKit/pages/PDFCompression.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace tessary {

// clang-format off
static constexpr auto pdfCompressionNames = platform::caseNames<PDFCompression>("PDFCompression", {
#define PDF_COMPRESSION(name, text) text,
#include "TessaryKit/pages/PDFCompression.def"
#undef PDF_COMPRESSION
});
// clang-format on

const std::array<PDFCompression, 2>& allPDFCompressions()
{
    static constexpr auto all = pdfCompressionNames.all();
    return all;
}

PLATFORM_CASE_CODEC(PDFCompression, pdfCompressionNames, pdfCompressionNamed)

} // namespace tessary
