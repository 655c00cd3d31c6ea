#pragma once

#include "core/json/JsonValue.h"

#include <QString>

namespace qzo {

// Reads exactly one JSON value: no comments, no trailing commas, nothing but white
// space after the value, at most MaxDepth nested arrays and objects.
class JsonStrictParser
{
public:
    static constexpr int MaxDepth = 64;

    // Throws JsonContractError when the text is not one well-formed JSON value.
    static JsonValue Parse(const QString& json);
};

} // namespace qzo
