/*
 * Tells passing steps from final ones and hashes steps and failures. Both hashes start from the
 * variant's index and add the payload where the case has one; a failed step also folds in the hash
 * of its failure.
 */
#include "UninstallCore/updates/UpdateStep.h"

#include "platform/base/Hashing.h"

#include <type_traits>

namespace uninstall {

// Relies on the order of cases in `UpdateStep`: waiting to installing are 0 to 3, and `Updated` at
// 4 is the first final one. A new passing step must go before `Updated`, and this number must then
// grow with it.
bool ends(const UpdateStep& step) { return step.index() >= 4; }

std::size_t hash(const UpdateFailure& failure)
{
    std::size_t seed = failure.index();
    std::visit(
        [&](const auto& payload) {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, UpdateFailures::Space>)
                platform::hashCombine(seed, payload.missing);
            else if constexpr (std::is_same_v<T, UpdateFailures::Brew>)
                platform::hashCombine(seed, payload.line);
            else if constexpr (std::is_same_v<T, UpdateFailures::NotOpened>)
                platform::hashCombine(seed, payload.note);
        },
        failure);
    return seed;
}

std::size_t hash(const UpdateStep& step)
{
    std::size_t seed = step.index();
    std::visit(
        [&](const auto& payload) {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, UpdateSteps::Downloading>)
                platform::hashCombine(seed, payload.percent);
            else if constexpr (std::is_same_v<T, UpdateSteps::Updated>)
                platform::hashCombine(seed, payload.version);
            else if constexpr (std::is_same_v<T, UpdateSteps::Opened>)
                platform::hashCombine(seed, payload.note);
            else if constexpr (std::is_same_v<T, UpdateSteps::Failed>)
                platform::hashCombine(seed, hash(payload.failure));
        },
        step);
    return seed;
}

} // namespace uninstall
