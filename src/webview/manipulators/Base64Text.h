#pragma once

#include <QString>

namespace qzo {

// The texts that page scripts send as base64 (standard alphabet, padded) of their UTF-8 bytes.
class Base64Text
{
public:
    // The decoded text; the empty text for an empty payload and for any payload that is not
    // well-formed base64 of well-formed UTF-8.
    static QString Decode(const QString& payload);
};

} // namespace qzo
