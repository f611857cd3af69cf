/*
 * Keeps the process-wide test routes in one optional guarded by a mutex: a scope fills and clears
 * it, and current() hands out a copy.
 */
#include "bindings/network/TestNetwork.h"

#include <mutex>

namespace uninstall::network {

namespace {

std::mutex lock;
std::optional<TestNetwork> routes;

} // namespace

TestNetwork::Scope::Scope(TestNetwork network)
{
    const std::lock_guard guard(lock);
    routes = std::move(network);
}

TestNetwork::Scope::~Scope()
{
    const std::lock_guard guard(lock);
    routes.reset();
}

std::optional<TestNetwork> TestNetwork::current()
{
    const std::lock_guard guard(lock);
    return routes;
}

} // namespace uninstall::network
