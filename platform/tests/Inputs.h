#pragma once

#include "platform/base/Bytes.h"

#include <fstream>
#include <iterator>
#include <string>

namespace inputs {

/// The bytes of a kept input of tests/inputs; the test fails when it is missing.
inline platform::Bytes bytes(const std::string& name)
{
    std::ifstream in(std::string(PLATFORM_TEST_INPUTS) + "/" + name, std::ios::binary);
    if (!in)
        throw std::runtime_error("no test input " + name);
    return platform::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace inputs
