#pragma once

#include "core/json/AotJsonContext.h"
#include "core/json/JsonStrictParser.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace qzo {

// The one reader and writer for JSON exchanged with pages, page scripts, site-patch
// manifests and language tables. Output is compact. Every text the program places
// into a page script goes through Serialize, whose escaping makes it a safe
// JavaScript string literal.
class AotJsonUtilities
{
public:
    template <typename T>
    static QString Serialize(const T& value)
    {
        QString out;
        JsonContract<T>::Write(out, value);
        return out;
    }

    // JSON null gives no value (an error for numbers and booleans). Throws
    // JsonContractError for malformed JSON or a value of the wrong kind, and
    // std::invalid_argument for a null text.
    template <typename T>
    static std::optional<T> Deserialize(const QString& json)
    {
        if (json.isNull()) {
            throw std::invalid_argument("json");
        }
        const JsonValue value = JsonStrictParser::Parse(json);
        if (value.IsNull()) {
            if constexpr (JsonAcceptsNull<T>) {
                return std::nullopt;
            } else {
                throw JsonContractError("JSON null where a number or boolean is expected");
            }
        }
        return JsonContract<T>::Read(value);
    }
};

} // namespace qzo
