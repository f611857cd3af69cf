#pragma once

#include "platform/json/JSONFwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

/// What an app's code signature says, as far as the uninstaller decides on it. Read once per bundle
/// by a `SignatureReading`; a plain value from then on.
struct SignatureFacts {
    /// Coded and printed by name: "signed", "adHoc", "unsigned", "broken".
    enum class State : std::uint8_t {
#define SIGNATURE_STATE(name, text) name,
#include "UninstallCore/signatures/SignatureState.def"
#undef SIGNATURE_STATE
    };

    State state = State::unsigned_;
    std::optional<std::string> teamID;
    /// The name of the signing identity as the reader reports it.
    std::optional<std::string> signer;
    /// Signed by Apple itself.
    bool isApple = false;
    bool notarized = false;
    /// The application groups the signature's entitlements declare, in the order read.
    std::vector<std::string> groups;

    /// No facts: unsigned, no team or signer, not Apple, not notarized, no groups. What every reader
    /// gives when it cannot read anything.
    static const SignatureFacts& blank();

    /// Texts compare by canonical equivalence.
    friend bool operator==(const SignatureFacts& a, const SignatureFacts& b);
    std::size_t hash() const;
};

std::string_view rawValue(SignatureFacts::State state);
/// Exactly the four case names, letter case included; nothing for any other text.
std::optional<SignatureFacts::State> signatureStateNamed(std::string_view raw);

void to_json(platform::JSON& json, SignatureFacts::State state);
void from_json(const platform::JSON& json, SignatureFacts::State& state);
/// "teamID" and "signer" are written only when present and may be missing; every other key is required.
void to_json(platform::JSON& json, const SignatureFacts& facts);
void from_json(const platform::JSON& json, SignatureFacts& facts);

} // namespace uninstall

template <>
struct std::hash<uninstall::SignatureFacts> {
    std::size_t operator()(const uninstall::SignatureFacts& facts) const noexcept { return facts.hash(); }
};
