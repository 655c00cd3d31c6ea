#include "core/JsonNumberWriter.h"

#include <cmath>
#include <cstdint>

namespace qzo {

nlohmann::ordered_json JsonNumberWriter::ToJson(double value)
{
    // Whole numbers that a 64-bit integer holds exactly go out without a fraction; the library
    // writes every other double in its shortest round-trip form.
    constexpr double kExactLimit = 9007199254740992.0;  // 2^53
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) <= kExactLimit)
        return static_cast<std::int64_t>(value);
    return value;
}

}  // namespace qzo
