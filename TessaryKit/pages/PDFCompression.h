#pragma once

#include "platform/json/JSONFwd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tessary {

/// The compression level a document tool may offer when it rewrites a PDF; what each level does is the
/// tool's own choice.
enum class PDFCompression : std::uint8_t {
#define PDF_COMPRESSION(name, text) name,
#include "TessaryKit/pages/PDFCompression.def"
#undef PDF_COMPRESSION
};

/// Every level, in declaration order.
const std::array<PDFCompression, 2>& allPDFCompressions();
std::string_view rawValue(PDFCompression compression);
/// The level with exactly this name; nothing for any other text.
std::optional<PDFCompression> pdfCompressionNamed(std::string_view raw);

void to_json(platform::JSON& json, PDFCompression compression);
void from_json(const platform::JSON& json, PDFCompression& compression);

} // namespace tessary
