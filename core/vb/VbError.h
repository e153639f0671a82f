#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <string>

namespace vb {

// Base of the numbered errors that classes raise themselves (0x80040000 and upwards).
inline constexpr std::int32_t vbObjectError = static_cast<std::int32_t>(0x80040000u);

// Run-time error numbers the model raises or passes on.
namespace err {
inline constexpr std::int32_t InvalidArgument = 5;
inline constexpr std::int32_t Overflow = 6;
inline constexpr std::int32_t OutOfMemory = 7;
inline constexpr std::int32_t SubscriptOutOfRange = 9;
inline constexpr std::int32_t DivisionByZero = 11;
inline constexpr std::int32_t TypeMismatch = 13;
inline constexpr std::int32_t FileNotFound = 53;
inline constexpr std::int32_t InputPastEndOfFile = 62;
inline constexpr std::int32_t DiskFull = 61;
inline constexpr std::int32_t PermissionDenied = 70;
inline constexpr std::int32_t ObjectNotSet = 91;
inline constexpr std::int32_t PathFileAccess = 75;
inline constexpr std::int32_t PathNotFound = 76;
inline constexpr std::int32_t DuplicateKey = 457;
} // namespace err

// The one exception type for the model's numbered run-time errors. Callers that show an error
// box read the three fields; nothing else is carried.
class VbError : public std::exception {
public:
    VbError(std::int32_t number, QString source, QString description);

    // An error with the standard description of a run-time error number (13, 6, 9, 5, ...).
    static VbError standard(std::int32_t number, const QString& source);

    std::int32_t number() const noexcept { return number_; }
    const QString& source() const noexcept { return source_; }
    const QString& description() const noexcept { return description_; }

    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::int32_t number_;
    QString source_;
    QString description_;
    std::string what_;
};

// What a caught exception reports in an error box: a numbered error as it stands, running out of
// memory as error 7, any other standard exception as error 0 with its own text.
VbError AsVbError(const std::exception& error, const QString& source);

// The description the run-time gives to a standard error number; empty when it has none.
QString standardDescription(std::int32_t number);

// Raises the standard error `number` with `source`.
[[noreturn]] void raise(std::int32_t number, const QString& source);

} // namespace vb
