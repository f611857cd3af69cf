/*
 * Serves canned HTTP/1.1 answers on loopback sockets, in the clear or over TLS with certificates
 * made in the process. The constructor opens the listener and starts an acceptor thread, which
 * starts a thread per connection; that one reads a request head, logs it, finds the answer by path
 * and sends it with the delays it asks for. The threads share State, and its lock guards what
 * changes while they run. Destruction raises the stop flag and shuts the sockets down, so that
 * blocked calls return, before it joins the threads.
 */
#include "testsupport/LocalServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace testsupport {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

// The value is read against both certificates: "hash" needs the certificate's public key already
// set, and "keyid:always" needs an issuer that already carries its key identifier.
void addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        throw std::runtime_error("cannot make a certificate extension");
    // The certificate takes a copy, so the extension is still freed here; -1 appends it after the
    // others.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

/// A certificate for the key, signed by the issuer (itself when there is none).
Certificate certify(const char* commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, long serial)
{
    Certificate certificate(X509_new(), &X509_free);
    X509* made = certificate.get();
    // The version field counts from zero: 2 means X.509 version 3, the one that has extensions.
    X509_set_version(made, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(made), serial);
    // Valid from an hour ago, which tolerates a clock that runs slightly behind, until 30 days
    // ahead.
    X509_gmtime_adj(X509_getm_notBefore(made), -60 * 60);
    X509_gmtime_adj(X509_getm_notAfter(made), 60L * 60 * 24 * 30);
    X509_set_pubkey(made, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(made), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate names itself, so its subject must be filled in before it
    // is copied as the issuer name.
    X509* signer = issuer ? issuer : made;
    X509_set_issuer_name(made, X509_get_subject_name(signer));
    addExtension(made, signer, NID_subject_key_identifier, "hash");
    if (!issuer) {
        addExtension(made, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(made, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(made, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(made, signer, NID_key_usage, "critical,digitalSignature");
        addExtension(made, signer, NID_ext_key_usage, "serverAuth");
        addExtension(made, signer, NID_authority_key_identifier, "keyid:always");
        // A wildcard covers one label: *.example.test matches a.example.test, but neither
        // a.b.example.test nor example.test, which is why the bare names are listed too.
        addExtension(made, signer, NID_subject_alt_name,
                     "DNS:localhost,DNS:example.test,DNS:*.example.test,DNS:other.test,DNS:*.other.test,IP:127.0.0.1");
    }
    // Signing comes last because the signature covers every field and extension set above.
    if (X509_sign(made, issuerKey, EVP_sha256()) <= 0)
        throw std::runtime_error("cannot sign a certificate");
    return certificate;
}

/// The authority and the servers' certificate, made once per process.
struct Credentials {
    // Members are initialised in the order they are declared, and each certificate uses the keys
    // and the authority above it, so this order must stay.
    Key authorityKey{EVP_EC_gen("P-256"), &EVP_PKEY_free};
    Certificate authority = certify("Uninstall Test Authority", authorityKey.get(), nullptr, authorityKey.get(), 1);
    Key serverKey{EVP_EC_gen("P-256"), &EVP_PKEY_free};
    Certificate server = certify("Uninstall Test Server", serverKey.get(), authority.get(), authorityKey.get(), 2);
    std::string authorityPEM = pemOf(authority.get());

    static std::string pemOf(X509* certificate)
    {
        BIO* memory = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(memory, certificate);
        char* data = nullptr;
        // The data still belongs to the BIO, so the text is copied out before the BIO is freed.
        const long length = BIO_get_mem_data(memory, &data);
        std::string text(data, std::size_t(length));
        BIO_free(memory);
        return text;
    }

    static const Credentials& shared()
    {
        // Initialised on the first call, once even when several threads arrive together; everyone
        // then shares the same authority.
        static const Credentials credentials;
        return credentials;
    }
};

const char* reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

std::string lowered(std::string text)
{
    // Changes ASCII letters only, whatever the locale: 'H' (72) becomes 'h' (104).
    std::ranges::transform(text, text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return text;
}

std::string trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string(text);
}

/// One accepted connection, plain or over TLS.
class Channel {
public:
    // Does the TLS handshake, on the connection's own thread, so a slow client does not hold up
    // the acceptor. The descriptor is borrowed: serve closes it.
    Channel(int fd, SSL_CTX* tls) : fd_(fd)
    {
        if (tls) {
            ssl_ = SSL_new(tls);
            SSL_set_fd(ssl_, fd);
            if (SSL_accept(ssl_) <= 0) {
                // With ssl_ null again the destructor has nothing to shut down, and failed_ keeps
                // respond from being called.
                SSL_free(ssl_);
                ssl_ = nullptr;
                failed_ = true;
            }
        }
    }
    ~Channel()
    {
        if (ssl_) {
            // Sends the TLS closing notice, so the descriptor must still be open when the channel
            // goes.
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    bool ready() const { return !failed_; }

    // Returns the bytes read, or zero or less at the end of the stream or on an error; respond
    // gives up on either.
    long receive(char* buffer, std::size_t size)
    {
        if (ssl_)
            return SSL_read(ssl_, buffer, int(size));
        long count;
        while ((count = ::recv(fd_, buffer, size, 0)) < 0 && errno == EINTR) {
        }
        return count;
    }

    bool send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            // Pieces of 256 KiB at most fit the int that SSL_write takes. A send may also take
            // less than the piece, so the loop advances by what was really sent.
            const std::size_t piece = std::min<std::size_t>(bytes.size(), 256 * 1024);
            long sent;
            if (ssl_)
                sent = SSL_write(ssl_, bytes.data(), int(piece));
            else
                while ((sent = ::send(fd_, bytes.data(), piece, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
                }
            if (sent <= 0)
                return false;
            bytes.remove_prefix(std::size_t(sent));
        }
        return true;
    }

private:
    int fd_;
    SSL* ssl_ = nullptr;
    bool failed_ = false;
};

} // namespace

// Lives on the heap at a fixed address, since the threads keep plain pointers to it. The scheme,
// listener, port and TLS context are set before the acceptor starts, and are read without the
// lock.
struct LocalServer::State {
    Scheme scheme = Scheme::https;
    int listener = -1;
    int port = 0;
    SSL_CTX* tls = nullptr;

    mutable std::mutex lock;
    std::condition_variable stopping;
    bool stopped = false;
    // Shared pointers, so an answer that is replaced stays alive for a connection still sending
    // it.
    std::map<std::string, std::shared_ptr<const Answer>> answers;
    std::vector<Request> log;
    // The descriptors the destructor must shut down to wake threads blocked on them.
    std::set<int> open;
    std::vector<std::thread> connections;
    std::thread acceptor;

    void accept()
    {
        while (true) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            // Taken only after accept4 returns, as waiting for a client with the lock held would
            // block everyone else. Checking the flag under it means no connection is registered
            // once the destructor has gone through the open ones.
            const std::lock_guard guard(lock);
            if (stopped) {
                if (fd >= 0)
                    ::close(fd);
                return;
            }
            if (fd < 0) {
                // These two concern a single attempt; any other error ends the accepting.
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                return;
            }
            // The lock is held over both lines, so serve cannot erase the descriptor before it is
            // entered here.
            open.insert(fd);
            connections.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd)
    {
        // A client that goes away while it is answered must not end the test program.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        {
            // The inner scope ends the channel, and with it the TLS session, before the descriptor
            // is closed below.
            Channel channel(fd, tls);
            if (channel.ready())
                respond(channel);
        }
        // Erasing and closing under one lock keeps the destructor from shutting down a number that
        // the system has already given to something else.
        const std::lock_guard guard(lock);
        open.erase(fd);
        ::close(fd);
    }

    void respond(Channel& channel)
    {
        std::string head;
        char buffer[16 * 1024];
        // The whole head is searched after each read, because the blank line may arrive split over
        // two reads.
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 64 * 1024) {
            const long count = channel.receive(buffer, sizeof buffer);
            if (count <= 0)
                return;
            head.append(buffer, std::size_t(count));
        }
        Request request;
        const auto lineEnd = head.find("\r\n");
        const std::string line = head.substr(0, lineEnd);
        // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters
        // from 4, "/a?x=1".
        const auto firstSpace = line.find(' ');
        const auto secondSpace = line.find(' ', firstSpace + 1);
        request.method = line.substr(0, firstSpace);
        request.target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        // Goes from line to line until the empty one, where end equals at. Splitting at the first
        // colon keeps the port in a Host value, and a repeated header keeps its last value.
        for (std::size_t at = lineEnd + 2; at < head.size();) {
            const auto end = head.find("\r\n", at);
            if (end == std::string::npos || end == at)
                break;
            const std::string header = head.substr(at, end - at);
            if (const auto colon = header.find(':'); colon != std::string::npos)
                request.headers[lowered(trimmed(header.substr(0, colon)))] = trimmed(header.substr(colon + 1));
            at = end + 2;
        }
        request.host = request.headers.contains("host") ? request.headers["host"] : "";
        const std::string path = request.target.substr(0, request.target.find('?'));

        std::shared_ptr<const Answer> answer;
        {
            const std::lock_guard guard(lock);
            // Logged before anything is sent, so a client that has its answer finds its request in
            // the log. The lock is released before sending, so a slow answer holds up no other
            // connection.
            log.push_back(request);
            if (const auto found = answers.find(path); found != answers.end())
                answer = found->second;
        }
        if (!answer)
            answer = std::make_shared<const Answer>(Answer::empty(404));

        if (answer->raw) {
            (void)channel.send(*answer->raw);
            return;
        }
        std::string reply = "HTTP/1.1 " + std::to_string(answer->status) + " " + reasonOf(answer->status) + "\r\n";
        for (const auto& header : answer->headers)
            reply += header + "\r\n";
        // With announced at 100 and a body of 40 bytes, the head says 100 and the connection
        // closes after 40.
        if (!answer->unannounced)
            reply +=
                "Content-Length: " + std::to_string(answer->announced.value_or(std::int64_t(answer->body.size()))) +
                "\r\n";
        reply += "Connection: close\r\n\r\n";
        if (!channel.send(reply))
            return;
        const std::string_view body = answer->body;
        // Clamped because substr throws past the end. With 10 bytes and stallAt 4, 4 go out, then
        // the pause, then 6; at 0 the pause follows the head directly.
        const std::size_t before = std::min(answer->stallAt, body.size());
        if (!channel.send(body.substr(0, before)) || !pause(answer->stall))
            return;
        if (answer->pace.count() == 0) {
            (void)channel.send(body.substr(before));
            return;
        }
        for (std::size_t at = before; at < body.size(); ++at)
            if (!pause(answer->pace) || !channel.send(body.substr(at, 1)))
                return;
    }

    /// Waits, unless the server stops meanwhile; false when it does.
    bool pause(std::chrono::milliseconds time)
    {
        if (time.count() <= 0)
            return true;
        std::unique_lock wait(lock);
        // Waiting releases the lock. The predicate also catches a stop that came before the wait
        // and ignores spurious wake-ups.
        return !stopping.wait_for(wait, time, [this] { return stopped; });
    }
};

LocalServer::Answer LocalServer::Answer::ok(std::string body) { return {.status = 200, .body = std::move(body)}; }

LocalServer::Answer LocalServer::Answer::empty(int status) { return {.status = status}; }

LocalServer::Answer LocalServer::Answer::redirect(std::string location, int status)
{
    return {.status = status, .headers = {"Location: " + std::move(location)}};
}

LocalServer::LocalServer(Scheme scheme) : state_(std::make_unique<State>())
{
    state_->scheme = scheme;
    if (scheme == Scheme::https) {
        // The context takes its own references to the certificate and the key, so many servers can
        // share one set of credentials.
        const Credentials& credentials = Credentials::shared();
        state_->tls = SSL_CTX_new(TLS_server_method());
        if (!state_->tls || SSL_CTX_use_certificate(state_->tls, credentials.server.get()) != 1 ||
            SSL_CTX_use_PrivateKey(state_->tls, credentials.serverKey.get()) != 1)
            throw std::runtime_error("cannot set up the server's TLS");
    }
    state_->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(state_->listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The port stays 0, so the system picks a free one, and getsockname reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (state_->listener < 0 || ::bind(state_->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(state_->listener, 64) != 0 ||
        ::getsockname(state_->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    state_->port = ntohs(address.sin_port);
    // Started last, when all it reads is set. Clients can connect even before it runs, as the
    // socket is already listening.
    state_->acceptor = std::thread([state = state_.get()] { state->accept(); });
}

LocalServer::~LocalServer()
{
    {
        // Setting the flag and shutting the sockets under one lock leaves no gap: a connection is
        // either in the open set or turned away by the acceptor.
        const std::lock_guard guard(state_->lock);
        state_->stopped = true;
        for (const int fd : state_->open)
            ::shutdown(fd, SHUT_RDWR);
    }
    // Wakes answers that are pausing; the shutdown below wakes the acceptor out of accept4.
    state_->stopping.notify_all();
    ::shutdown(state_->listener, SHUT_RDWR);
    // Joined before the listener is closed, so its number is not reused while in use, and before
    // the connections are taken, since only the acceptor adds to them.
    state_->acceptor.join();
    ::close(state_->listener);
    std::vector<std::thread> connections;
    {
        // Taken out under the lock but joined without it, because serve needs the lock to finish.
        const std::lock_guard guard(state_->lock);
        connections = std::move(state_->connections);
    }
    for (auto& connection : connections)
        connection.join();
    // Freed only after the joins, since connection threads create their sessions from it.
    if (state_->tls)
        SSL_CTX_free(state_->tls);
}

int LocalServer::port() const { return state_->port; }

std::string LocalServer::url(std::string_view path, std::string_view host) const
{
    // The path follows the port directly, so it must bring its own leading slash.
    return std::string(state_->scheme == Scheme::https ? "https://" : "http://") + std::string(host) + ":" +
           std::to_string(state_->port) + std::string(path);
}

void LocalServer::answer(const std::string& path, Answer answer)
{
    const std::lock_guard guard(state_->lock);
    // Requests looked up from now on get the new answer; one already being answered keeps the old.
    state_->answers[path] = std::make_shared<const Answer>(std::move(answer));
}

std::vector<LocalServer::Request> LocalServer::requests() const
{
    const std::lock_guard guard(state_->lock);
    return state_->log;
}

const std::string& LocalServer::authorityPEM() { return Credentials::shared().authorityPEM; }

const std::vector<std::string>& LocalServer::certifiedHosts()
{
    // Must agree with the alternative names in certify; the wildcards are left out here.
    static const std::vector<std::string> hosts{"localhost", "example.test", "other.test"};
    return hosts;
}

} // namespace testsupport
