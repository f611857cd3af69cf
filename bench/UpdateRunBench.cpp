// The archive signature check of an update against the least the machine must do for it.
//
// verifyAgainstHash: `EdDSA::verify` of a 200 MiB archive mapped from the disk (the key and signature
// decoded from Base64, then Ed25519's verification, which hashes the whole archive with SHA-512 once),
// against bare `crypto_hash_sha512` of the same mapped bytes, in turn, round by round; its ratio is the
// figure to quote. The archive lies in the temporary folder only until it is mapped (as the update
// door maps it); signing it reads its pages in before the first round, so neither side pays for the
// disk.
// verify, hash: each alone.

#include "bench/AgainstBare.h"
#include "platform/crypto/EdDSA.h"
#include "platform/files/FileBytes.h"

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t archiveSize = std::size_t(200) << 20;

std::string base64(const unsigned char* bytes, std::size_t length)
{
    std::string text(sodium_base64_ENCODED_LEN(length, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, length, sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);
    return text;
}

struct Setup {
    std::optional<platform::FileBytes> archive;
    const unsigned char* mapped = nullptr;
    std::string key;
    std::string signature;

    Setup()
    {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium did not start");
        const auto path =
            std::filesystem::temp_directory_path() / ("uninstall-bench-update-" + std::to_string(::getpid()) + ".zip");
        {
            std::string body(archiveSize, '\0');
            for (std::size_t i = 0; i < body.size(); ++i)
                body[i] = char(i * 2654435761u >> 24);
            std::FILE* file = std::fopen(path.c_str(), "wb");
            if (!file || std::fwrite(body.data(), 1, body.size(), file) != body.size() || std::fclose(file) != 0)
                throw std::runtime_error("the archive could not be written");
        }
        // Mapped as the update door maps an archive; the mapping keeps the file's pages, so its name
        // can go at once.
        archive = platform::FileBytes::map(path.string());
        std::filesystem::remove(path);
        if (!archive || archive->size() != archiveSize)
            throw std::runtime_error("the archive could not be mapped");
        mapped = archive->span().data();

        unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
        unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
        unsigned char signed_[crypto_sign_BYTES];
        crypto_sign_keypair(publicKey, secretKey);
        crypto_sign_detached(signed_, nullptr, mapped, archiveSize, secretKey);
        key = base64(publicKey, sizeof publicKey);
        signature = base64(signed_, sizeof signed_);
        if (!verify())
            throw std::runtime_error("the archive's signature does not hold");
    }

    bool verify() const { return platform::EdDSA::verify(signature, std::span(mapped, archiveSize), key); }

    void hash() const
    {
        unsigned char digest[crypto_hash_sha512_BYTES];
        crypto_hash_sha512(digest, mapped, archiveSize);
        benchmark::DoNotOptimize(digest);
    }
};

Setup& setup()
{
    static Setup shared;
    return shared;
}

void verifyAgainstHash(benchmark::State& state)
{
    const Setup& s = setup();
    bench::againstBare(
        state, "verify",
        [&] {
            if (!s.verify())
                throw std::runtime_error("the archive's signature no longer holds");
        },
        [&] { s.hash(); });
}

void verifyAlone(benchmark::State& state)
{
    const Setup& s = setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.verify());
}

void hashAlone(benchmark::State& state)
{
    const Setup& s = setup();
    for (auto _ : state)
        s.hash();
}

} // namespace

BENCHMARK(verifyAgainstHash)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(verifyAlone)->Name("verify")->Unit(benchmark::kMillisecond);
BENCHMARK(hashAlone)->Name("hash")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
