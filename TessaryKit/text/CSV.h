#pragma once

// Tables as comma-separated text. Written the RFC 4180 way (commas, CR LF line ends, quotes around
// fields that need them, quotes doubled inside); read leniently, taking lines that end in a bare LF or
// CR as well. Rows may have different numbers of fields; nothing checks that they agree.

#include <string>
#include <string_view>
#include <vector>

namespace tessary::CSV {

using Row = std::vector<std::string>;

/// The rows written field by field, joined by ",", each row ended by CR LF; no rows give empty text.
std::string text(const std::vector<Row>& rows);

/// The rows of the text. A quote turns quoted reading on wherever it stands in a field, and inside it a
/// doubled quote is one quote. An empty text has no rows, a lone line end one row of one empty field.
std::vector<Row> rows(std::string_view text);

/// The field as written: in quotes, with its quotes doubled, when it holds a comma, a quote or a line
/// break; otherwise as it is.
std::string field(std::string_view value);

} // namespace tessary::CSV
