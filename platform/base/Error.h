#pragma once

#include <string>
#include <utility>
#include <variant>

namespace platform {

/// An error reported by a file operation, shaped like the Mac's Cocoa file errors so that callers
/// can tell "no such file" from "already exists" by code and show the description as a detail.
struct FileError {
    int code = 0;
    std::string description;
    /// The operating system's error number behind it (EEXIST, EXDEV...); 0 when the error is not the
    /// system's own.
    int posixCode = 0;

    // The codes callers test for.
    static constexpr int fileNoSuchFile = 4;
    static constexpr int fileWriteUnknown = 512;
    static constexpr int fileWriteNoPermission = 513;
    static constexpr int fileWriteFileExists = 516;
    static constexpr int fileWriteVolumeReadOnly = 642;
    static constexpr int fileReadUnknown = 256;
    static constexpr int fileReadNoPermission = 257;
    static constexpr int fileReadNoSuchFile = 260;
    static constexpr int fileReadCorruptFile = 259;
    static constexpr int fileWriteOutOfSpace = 640;
    static constexpr int featureUnsupported = 3328;
    static constexpr int coderInvalidValue = 4866;

    static FileError noSuchFile(std::string detail = {});
    static FileError fileExists(std::string detail = {});
    static FileError writeUnknown(std::string detail = {});
    static FileError volumeReadOnly(std::string detail = {});
    /// A file that is not in the form its reader expects: a damaged or refused archive.
    static FileError corruptFile();
    /// An operation this build or this setting cannot do.
    static FileError unsupported();

    /// The description a user may see as the detail of a skip.
    const std::string& localizedDescription() const { return description; }

    friend bool operator==(const FileError&, const FileError&) = default;
};

/// A value or the error that prevented it. A caller that drops one does not compile: a failure is
/// never ignored by accident.
template <typename T, typename E = FileError>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const E& error() const { return std::get<1>(state_); }

    friend bool operator==(const Result&, const Result&) = default;

private:
    std::variant<T, E> state_;
};

/// Success without a value, or the error; like any result, not to be dropped.
template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error) : error_(std::move(error)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const E& error() const { return error_; }

    friend bool operator==(const Result&, const Result&) = default;

private:
    E error_{};
    bool failed_ = false;
};

} // namespace platform
