#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

/// A real HTTP or HTTPS server on 127.0.0.1 at a port of its own, for the tests of code that loads
/// from the network. It gives canned answers by path, logs every request, and closes each connection
/// after one answer. Its certificate comes from a certificate authority made for the tests when the
/// process first needs it; a client trusts it through that authority's PEM text and reaches the
/// server under any of the certified host names by mapping them to 127.0.0.1 (for the libcurl layer
/// of the bindings: `network::TestNetwork::Scope`).
///
///     LocalServer server;                                        // https; LocalServer(http) for http
///     server.answer("/feed.xml", LocalServer::Answer::ok("<rss/>"));
///     server.answer("/old", LocalServer::Answer::redirect("https://other.test/feed.xml"));
///     ... load server.url("/feed.xml") or "https://example.test/feed.xml" through the mapping ...
///     EXPECT_EQ(server.requests().size(), 1);
class LocalServer {
public:
    enum class Scheme { http, https };

    struct Answer {
        int status = 200;
        std::string body{};
        /// More header lines, each "Name: value".
        std::vector<std::string> headers{};
        /// The length the head announces, when it is not the body's: a shorter body then ends with
        /// the connection, as a dropped transfer does.
        std::optional<std::int64_t> announced{};
        /// No length in the head: the body ends when the connection closes.
        bool unannounced = false;
        /// A pause between the head and the body, or after the first `stallAt` bytes of the body.
        std::chrono::milliseconds stall{0};
        std::size_t stallAt = 0;
        /// The body sent one byte at a time, this long before each: a server that trickles.
        std::chrono::milliseconds pace{0};
        /// Bytes sent as they are in place of a head and a body: a server talking nonsense.
        std::optional<std::string> raw{};

        static Answer ok(std::string body);
        /// An answer without a body.
        static Answer empty(int status);
        static Answer redirect(std::string location, int status = 302);
    };

    struct Request {
        std::string method;
        /// As sent: the path and the query.
        std::string target;
        /// The Host header.
        std::string host;
        /// By lower-cased name.
        std::map<std::string, std::string> headers;
    };

    static constexpr Scheme http = Scheme::http;
    static constexpr Scheme https = Scheme::https;

    explicit LocalServer(Scheme scheme = Scheme::https);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int port() const;
    /// "<scheme>://<host>:<port><path>".
    std::string url(std::string_view path, std::string_view host = "127.0.0.1") const;
    /// The answer to requests for the path (the target without its query), replacing an earlier
    /// one; a path without one is answered 404.
    void answer(const std::string& path, Answer answer);
    /// The requests so far, in the order they arrived.
    std::vector<Request> requests() const;

    /// The PEM text of the authority that certified every server of this process.
    static const std::string& authorityPEM();
    /// The names the servers' certificate is valid for, besides the address 127.0.0.1: localhost,
    /// example.test, other.test, and every name one level below those two.
    static const std::vector<std::string>& certifiedHosts();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace testsupport
