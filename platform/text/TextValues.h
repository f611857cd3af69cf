#pragma once

// Equality, hashing and order of the texts inside values, as the Mac's strings compare: texts are
// equal when canonically equivalent and sort by the code points of their composed forms, as paths do;
// hashing follows the same equivalence, an optional as a presence flag and then the text, a list as
// its count and then each element.

#include "platform/base/Hashing.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace platform::texts {

inline bool same(const std::string& a, const std::string& b) { return platform::unicode::canonicallyEqual(a, b); }

inline bool same(const std::optional<std::string>& a, const std::optional<std::string>& b)
{
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

inline bool same(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const std::string& x, const std::string& y) { return same(x, y); });
}

inline void hash(std::size_t& seed, const std::string& text)
{
    platform::hashCombine(seed, platform::unicode::canonicalHash(text));
}

inline void hash(std::size_t& seed, const std::optional<std::string>& text)
{
    platform::hashCombine(seed, text.has_value());
    if (text)
        hash(seed, *text);
}

inline void hash(std::size_t& seed, const std::vector<std::string>& list)
{
    platform::hashCombine(seed, list.size());
    for (const auto& text : list)
        hash(seed, text);
}

/// Ascending code-point order of the composed forms; canonically equal texts keep their order.
inline void sortAscending(std::vector<std::string>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
        return platform::unicode::canonicalCompare(a, b) < 0;
    });
}

} // namespace platform::texts
