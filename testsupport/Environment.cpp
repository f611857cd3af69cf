#include "testsupport/Environment.h"

#include <cstdlib>

namespace testsupport {

namespace {

void put(const std::string& name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

} // namespace

ScopedEnvironment::ScopedEnvironment(std::initializer_list<std::pair<const char*, std::optional<std::string>>> values)
{
    for (const auto& [name, value] : values) {
        const char* old = std::getenv(name);
        previous_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        put(name, value);
    }
}

ScopedEnvironment::~ScopedEnvironment()
{
    // Last set, first put back, so that a name set twice ends as it was before the first.
    for (auto it = previous_.rbegin(); it != previous_.rend(); ++it)
        put(it->first, it->second);
}

} // namespace testsupport
