/*
 * Turns a URL-loading code into an error with a fixed English text. The code is returned as given
 * even when the switch has no case for it, so callers can still compare it; only the text falls
 * back.
 */
#include "platform/base/URLError.h"

namespace platform {

URLError URLError::of(int code)
{
    // Stays for unknown and for codes without a case: of(-42) keeps -42 and gets this text.
    const char* text = "An unknown error occurred.";
    switch (code) {
    case cancelled:
        text = "cancelled";
        break;
    case badURL:
        text = "unsupported URL";
        break;
    case timedOut:
        text = "The request timed out.";
        break;
    // Shares its text with badURL, so only the code, -1002 against -1000, tells the two apart.
    case unsupportedURL:
        text = "unsupported URL";
        break;
    case cannotFindHost:
        text = "A server with the specified hostname could not be found.";
        break;
    case cannotConnectToHost:
        text = "Could not connect to the server.";
        break;
    case networkConnectionLost:
        text = "The network connection was lost.";
        break;
    case httpTooManyRedirects:
        text = "too many HTTP redirects";
        break;
    case badServerResponse:
        text = "The server returned a bad response.";
        break;
    case appTransportSecurityRequiresSecureConnection:
        text = "The resource could not be loaded because the App Transport Security policy requires the use of a "
               "secure connection.";
        break;
    case secureConnectionFailed:
        text = "An SSL error has occurred and a secure connection to the server cannot be made.";
        break;
    case serverCertificateUntrusted:
        text = "The certificate for this server is invalid.";
        break;
    default:
        break;
    }
    return {code, text};
}

} // namespace platform
