/*
 * Runs a GET as a chain of hops, each on its own libcurl handle, and decides about redirects,
 * time-outs and stops itself. run() makes a Hop for each URL and passes it to perform(), which
 * drives libcurl's multi interface while onHeader and onBody fill that Hop from the answer. Both
 * callbacks can end a load by returning 0, which libcurl reports as a write error, and flags in
 * the Hop tell run() why. So run() has to read the flags together with the libcurl code, not the
 * code alone.
 */
#include "bindings/network/Transfer.h"

#include "bindings/network/TestNetwork.h"

#include <curl/curl.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace uninstall::network {

namespace {

using platform::URLError;

void initialiseOnce()
{
    // Loads may start on several threads at once; call_once makes the others wait until libcurl is
    // ready.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

/// SIGPIPE held back on the calling thread while libcurl writes to sockets: a server that closes its
/// end would otherwise end the whole program. A signal that arrived meanwhile is taken off again.
class PipeSignalHeld {
public:
    PipeSignalHeld()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        // A SIGPIPE already pending before the load is not the load's own, so it is remembered
        // here and left pending by the destructor.
        sigpending(&pendingBefore_);
        ::pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~PipeSignalHeld()
    {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE) && !sigismember(&pendingBefore_, SIGPIPE)) {
            const timespec now{0, 0};
            // The zero time-out takes the signal without waiting. This has to come before the old
            // mask is restored, which would deliver a signal still pending.
            while (::sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t pipe_, previous_, pendingBefore_;
};

using Clock = std::chrono::steady_clock;

/// One request and its answer; a redirect makes a new hop.
struct Hop {
    // Held by reference, so the request has to outlive the hop.
    const Transfer::Request& request;
    /// When the last piece of the answer (head or body) arrived; the start until then.
    Clock::time_point lastData = Clock::now();
    int status = 0;
    // -1 means no usable length, which keeps an announced length of 0 distinct.
    std::int64_t announced = -1;
    std::optional<std::string> location{};
    /// The head said 200: the body is read.
    bool readsBody = false;
    /// The load ended on purpose once the head arrived.
    bool endedAtHead = false;
    /// The body's taker asked to end the load.
    bool refusedByBody = false;
};

// Returns a view into the caller's text. The line ending goes too, so the "\r\n" that closes a
// head becomes empty text, which onHeader tests for.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

bool sameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Setting bit 0x20 turns an ASCII capital into its small letter, 'L' (0x4C) into 'l' (0x6C),
    // and leaves '-' (0x2D) as it is, which suits the header names compared here.
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20))
            return false;
    return true;
}

// libcurl calls this with one whole header line at a time, the status line and the closing empty
// line included. Returning the length goes on; returning 0 ends the load.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* context)
{
    Hop& hop = *static_cast<Hop*>(context);
    hop.lastData = Clock::now();
    const std::size_t length = size * count;
    const std::string_view line = trimmed(std::string_view(data, length));
    if (std::string_view(data, length).starts_with("HTTP/")) {
        // A new head: an interim answer's values do not carry over.
        hop.status = 0;
        hop.announced = -1;
        hop.location.reset();
        const auto space = line.find(' ');
        if (space != std::string_view::npos) {
            // "HTTP/1.1 404 Not Found" gives 404. Text that is no number leaves the status at 0.
            const std::string_view code = line.substr(space + 1, 3);
            std::from_chars(code.data(), code.data() + code.size(), hop.status);
        }
        return length;
    }
    if (line.empty()) {
        // An interim answer such as 103 is followed by another head in the same load, so reading
        // goes on.
        if (hop.status >= 100 && hop.status < 200)
            return length;
        if (hop.status == 200) {
            hop.readsBody = true;
            return length;
        }
        // Redirects end here as well; their location is already stored, because the empty line
        // comes after the header lines.
        hop.endedAtHead = true;
        return 0;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos)
        return length;
    const std::string_view name = trimmed(line.substr(0, colon));
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (sameLetters(name, "content-length")) {
        std::int64_t announced = -1;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), announced);
        // The whole value has to be a number from 0 up: "120" gives 120, while "12x", "-5" or a
        // number too large for 64 bits counts as no announcement.
        hop.announced = error == std::errc() && end == value.data() + value.size() && announced >= 0 ? announced : -1;
    } else if (sameLetters(name, "location")) {
        hop.location = std::string(value);
    }
    return length;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* context)
{
    Hop& hop = *static_cast<Hop*>(context);
    hop.lastData = Clock::now();
    const std::size_t length = size * count;
    if (!hop.readsBody || !hop.request.body)
        return length;
    if (!hop.request.body(reinterpret_cast<const std::uint8_t*>(data), length, hop.announced)) {
        // Without the flag run() would take the write error for a transport failure and report an
        // unknown error.
        hop.refusedByBody = true;
        return 0;
    }
    return length;
}

// Codes not listed become unknown, CURLE_WRITE_ERROR among them, so run() has to sort out the
// loads ended on purpose before it asks here.
int errorCode(CURLcode code)
{
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
        return URLError::unsupportedURL;
    case CURLE_URL_MALFORMAT:
        return URLError::badURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return URLError::cannotFindHost;
    case CURLE_COULDNT_CONNECT:
        return URLError::cannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT:
        return URLError::timedOut;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return URLError::networkConnectionLost;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
        return URLError::badServerResponse;
    case CURLE_SSL_CONNECT_ERROR:
        return URLError::secureConnectionFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return URLError::serverCertificateUntrusted;
    case CURLE_TOO_MANY_REDIRECTS:
        return URLError::httpTooManyRedirects;
    case CURLE_ABORTED_BY_CALLBACK:
        return URLError::cancelled;
    default:
        return URLError::unknown;
    }
}

/// The redirect's target made absolute against the URL that answered; nothing when it is no URL.
std::optional<platform::URL> resolved(const std::string& base, const std::string& location)
{
    const std::unique_ptr<CURLU, void (*)(CURLU*)> url(curl_url(), &curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_URL, location.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    char* text = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK || !text)
        return std::nullopt;
    auto result = platform::URL::parse(text);
    // The text is libcurl's allocation and needs curl_free, after the parser has read it.
    curl_free(text);
    return result;
}

bool isRedirect(int status)
{
    // Other 3xx answers, such as 300 and 304, go back to the caller as responses even when they
    // carry a location.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct Outcome {
    // Starts as a failure, so a load that ends without a result from libcurl cannot pass for a
    // success.
    CURLcode code = CURLE_FAILED_INIT;
    bool stopped = false;
    /// Nothing arrived for the whole idle time.
    bool idle = false;
};

Outcome perform(const std::string& url, Hop& hop, const std::stop_token& stop)
{
    Outcome outcome;
    const std::unique_ptr<CURL, void (*)(CURL*)> easy(curl_easy_init(), &curl_easy_cleanup);
    if (!easy)
        return outcome;
    const Transfer::Request& request = hop.request;
    CURL* handle = easy.get();
    // At least 1 ms, because libcurl reads a connect time-out of 0 as its own long default.
    const std::chrono::milliseconds idle = std::max(request.idleTimeout, std::chrono::milliseconds(1));
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    // Off, so that a redirect comes back to run(), which asks the follow rule.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for time-outs, which would not work with loads on several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(idle.count()));
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &hop);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &hop);

    // libcurl keeps only the pointer to this list, so the list has to live until the transfer is
    // over.
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> connectTo(nullptr, &curl_slist_free_all);
    const auto routes = TestNetwork::current();
    if (routes) {
        for (const auto& host : routes->hosts) {
            const std::string entry = host + "::127.0.0.1:" + std::to_string(routes->port);
            connectTo.reset(curl_slist_append(connectTo.release(), entry.c_str()));
        }
        curl_easy_setopt(handle, CURLOPT_CONNECT_TO, connectTo.get());
        curl_blob authority{const_cast<char*>(routes->authorityPEM.data()), routes->authorityPEM.size(),
                            CURL_BLOB_COPY};
        curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &authority);
        // An empty proxy overrides one set in the environment, which would otherwise stand between
        // the load and the local server.
        curl_easy_setopt(handle, CURLOPT_PROXY, "");
    }

    const std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)> multi(curl_multi_init(), &curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), handle) != CURLM_OK)
        return outcome;
    {
        // A stop wakes the wait for the network, so the load ends at once rather than at the next
        // piece of data.
        const std::stop_callback wake(stop, [&multi] { curl_multi_wakeup(multi.get()); });
        // The time-out is a gap with no data at all, not a rate: a server that sends a byte now and
        // then within the limit is waited for, and one that stops after its first bytes is not.
        int running = 1;
        // Each round looks for a stop, lets libcurl do what it can without blocking, and measures
        // the gap since lastData, which the callbacks renew.
        while (running > 0) {
            if (stop.stop_requested()) {
                outcome.stopped = true;
                break;
            }
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK || running == 0)
                break;
            // Rounded up, so that 0.4 ms left still polls for 1 ms instead of counting as a
            // time-out.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(hop.lastData + idle - Clock::now()).count();
            if (left <= 0) {
                outcome.idle = true;
                break;
            }
            if (curl_multi_poll(multi.get(), nullptr, 0, int(std::min<std::int64_t>(left, 1000)), nullptr) != CURLM_OK)
                break;
        }
    }
    // The stop callback is gone by now, and its destructor waits for one that is running, so no
    // wake-up can reach the multi handle while it is taken down.
    int left = 0;
    // A load broken off by a stop or by idleness has no finished message and keeps the initial
    // code.
    while (const CURLMsg* message = curl_multi_info_read(multi.get(), &left))
        if (message->msg == CURLMSG_DONE)
            outcome.code = message->data.result;
    curl_multi_remove_handle(multi.get(), handle);
    return outcome;
}

} // namespace

platform::Result<Transfer::Response, platform::URLError> Transfer::run(const Request& request, std::stop_token stop)
{
    initialiseOnce();
    const PipeSignalHeld held;
    std::string url = request.url.string();
    for (int redirects = 0;; ++redirects) {
        // A fresh hop for each URL, so the status, length and location of a redirect do not carry
        // over to the next answer.
        Hop hop{request};
        const Outcome outcome = perform(url, hop, stop);
        if (outcome.stopped || hop.refusedByBody)
            return URLError::of(URLError::cancelled);
        if (outcome.idle)
            return URLError::of(URLError::timedOut);
        // A 404 ended at its head arrives as CURLE_WRITE_ERROR but is a complete response.
        if (outcome.code != CURLE_OK && !(outcome.code == CURLE_WRITE_ERROR && hop.endedAtHead))
            return URLError::of(errorCode(outcome.code));
        if (isRedirect(hop.status) && hop.location && request.follow) {
            const auto target = resolved(url, *hop.location);
            if (target && request.follow(request.url, *target)) {
                // The count starts at 0, so 16 redirects are followed and the 17th is the error.
                // The rule is asked first: a refused 17th target gives the redirect answer
                // instead.
                if (redirects >= maxRedirects)
                    return URLError::of(URLError::httpTooManyRedirects);
                url = target->string();
                continue;
            }
        }
        return Response{hop.status, hop.announced, url};
    }
}

} // namespace uninstall::network
