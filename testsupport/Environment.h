#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

/// Sets environment variables (nothing: unset) for as long as it lives, and puts back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, std::optional<std::string>>> values);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> previous_;
};

} // namespace testsupport
