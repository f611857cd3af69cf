#pragma once

#include <string>

namespace platform {

/// An error of a network load, shaped like the Mac's URL-loading errors so that a caller can tell a
/// refused address, a cancelled load or a dropped connection apart by code.
struct URLError {
    int code = unknown;
    std::string description;

    // The codes of the Mac's URL-loading system that the loads here report.
    static constexpr int unknown = -1;
    static constexpr int cancelled = -999;
    static constexpr int badURL = -1000;
    static constexpr int timedOut = -1001;
    static constexpr int unsupportedURL = -1002;
    static constexpr int cannotFindHost = -1003;
    static constexpr int cannotConnectToHost = -1004;
    static constexpr int networkConnectionLost = -1005;
    static constexpr int httpTooManyRedirects = -1007;
    static constexpr int badServerResponse = -1011;
    static constexpr int appTransportSecurityRequiresSecureConnection = -1022;
    static constexpr int secureConnectionFailed = -1200;
    static constexpr int serverCertificateUntrusted = -1202;

    /// The error of a code, with the Mac's text for it.
    static URLError of(int code);

    friend bool operator==(const URLError&, const URLError&) = default;
};

} // namespace platform
