#pragma once

#include <QString>

#include <stdexcept>

namespace qzo {

// A text that does not have the form its reader expects (a colour text, a settings file).
class FormatError : public std::runtime_error
{
public:
    explicit FormatError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }

    QString Message() const { return QString::fromUtf8(what()); }
};

}  // namespace qzo
