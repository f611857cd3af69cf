#pragma once

#include <optional>
#include <string>
#include <vector>

namespace uninstall::network {

/// How the tests reach a server of their own over https: transfers made while a `Scope` lives send
/// the listed host names, whatever port their URL names, to 127.0.0.1 at one port, and trust the
/// certificates of one authority instead of the system's, and nothing else. For tests only: the
/// product never makes a scope, and without one every transfer goes where its URL says and trusts
/// the system's authorities.
///
///     testsupport::LocalServer server;
///     network::TestNetwork::Scope routes({.authorityPEM = testsupport::LocalServer::authorityPEM(),
///                                         .hosts = {"example.test", "other.test"},
///                                         .port = server.port()});
///     // "https://example.test/feed" now reaches the server, and its certificate is trusted.
struct TestNetwork {
    /// The authority's certificates, PEM text.
    std::string authorityPEM;
    std::vector<std::string> hosts;
    int port = 0;

    /// Routes the transfers of the whole process for as long as it lives; scopes do not nest.
    class Scope {
    public:
        explicit Scope(TestNetwork network);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    /// The routes in force; nothing outside a scope.
    static std::optional<TestNetwork> current();
};

} // namespace uninstall::network
