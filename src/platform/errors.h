// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace solvano {

// Every failure the program reports is one of these: the message is what the
// error box shows, exactly.
class Error : public std::exception {
public:
    explicit Error(const QString &message) : message_(message), utf8_(message.toUtf8()) {}
    const QString &message() const { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A text that is not a number ("'%s' is not a valid floating point value").
class ConvertError : public Error {
    using Error::Error;
};

// Floating-point faults: overflow, division by zero, invalid operation.
class MathError : public Error {
    using Error::Error;
};

// The settings store ("Failed to set data for '%s'", "Invalid data type for '%s'").
// A failed save says why after the name ("Failed to set data for 'USD': the
// disk is full or the file would be too large").
class RegistryError : public Error {
    using Error::Error;
};

// A save that found the settings locked by another program for longer than
// it waits: nothing is wrong with the file, and a later save may succeed.
class SettingsLockedError : public RegistryError {
    using RegistryError::RegistryError;
};

// The HTTP client: reason phrases, connection failures, busy, time-out.
class HttpError : public Error {
    using Error::Error;
};

} // namespace solvano
