#pragma once

// The items of a URL's query ("?id=com.example.Editor&path=/A.app"), read and written so that what
// one program writes another reads back unchanged. "+" is an ordinary character, never a space.

#include "platform/text/URL.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One item of a query: "name=value", or a bare "name" without a value.
struct QueryItem {
    std::string name;
    std::optional<std::string> value;

    friend bool operator==(const QueryItem&, const QueryItem&) = default;
};

/// The items of a query text (what follows "?", without the fragment), split at every "&" and at each
/// item's first "=", names and values percent-decoded; an empty text holds no items, and nothing
/// between two "&" is an item with an empty name. Nothing when an escape is malformed ("%zz", a "%"
/// without two hex digits) or the decoded bytes are not UTF-8.
std::optional<std::vector<QueryItem>> parseQuery(std::string_view query);

/// The query text of the items, without the "?": every byte of names and values percent-encoded but
/// letters, digits, "-", ".", "_", "~" and "/", so that `parseQuery` reads back exactly these items (but
/// for one lone item with an empty name and no value, whose text is the empty query).
std::string queryText(const std::vector<QueryItem>& items);

/// The items of the URL's query (after the first "?", before the "#"); nothing when the URL has no
/// query or it does not read (`parseQuery`).
std::optional<std::vector<QueryItem>> queryItems(const URL& url);

} // namespace platform
