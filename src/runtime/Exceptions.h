/*
 * Gives failures a common base that carries the message both as a QString and as UTF-8; the
 * derived types differ only in the type a catch can pick out.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// A failure that abandons the running handler; its message goes to the error box.
class Exception : public std::exception
{
public:
    explicit Exception(const QString &message)
        : message_(message)
        , utf8_(message.toUtf8())
    { }
    const QString &Message() const { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    // Stored because what() returns a pointer into these bytes, which must live as long as the
    // exception.
    QByteArray utf8_;
};

class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

class EDivByZero : public Exception
{
public:
    using Exception::Exception;
};

class EFOpenError : public Exception
{
public:
    using Exception::Exception;
};

class EFCreateError : public Exception
{
public:
    using Exception::Exception;
};
