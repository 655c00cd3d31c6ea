#pragma once

#include <nlohmann/json.hpp>

namespace qzo {

// Numbers for files people read: the shortest text that reads back to the same value,
// so 36.0 is written as 36 and 1.5 as 1.5.
class JsonNumberWriter
{
public:
    static nlohmann::ordered_json ToJson(double value);
};

}  // namespace qzo
