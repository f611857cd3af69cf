#pragma once

// What the fuzz targets share: one input split into the several texts or files a reader takes, and a
// check that turns a broken promise into a crash, which libFuzzer keeps as a finding.

#include "platform/base/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace fuzz {

/// Between the parts of one input. Long and unlikely enough that it never splits a property list or a
/// Mach-O header by chance, short enough that the fuzzer finds it in its dictionary of compared bytes.
inline constexpr std::string_view separator = "#!FZ!#";

/// The input as text, split at every separator; a single part when there is none.
inline std::vector<std::string_view> parts(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            result.push_back(text.substr(start));
            return result;
        }
        result.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
}

inline platform::Bytes bytes(std::string_view text) { return platform::bytesOf(text); }

/// Ends the run when a promise the reader makes for every input does not hold for this one.
inline void check(bool holds, const char* promise)
{
    if (!holds) {
        std::fprintf(stderr, "Broken promise: %s\n", promise);
        std::abort();
    }
}

} // namespace fuzz
