#pragma once

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace qzo {

// One parsed JSON value. Objects keep every member in document order, duplicates
// included, so that readers decide how repeated and case-variant names resolve.
struct JsonValue
{
    enum class Kind
    {
        Null,
        Boolean,
        Integer,   // a whole number written without fraction or exponent
        Unsigned,  // as Integer, above the signed 64-bit range
        Float,     // any other number
        String,
        Array,
        Object,
    };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double number = 0.0;
    QString text;
    std::vector<JsonValue> items;
    std::vector<std::pair<QString, JsonValue>> members;

    // The members are declared here and defined below the struct: Clang with libstdc++ cannot
    // check std::pair<QString, JsonValue> while JsonValue's implicit destructor is being defined.
    JsonValue();
    JsonValue(const JsonValue&);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue&);
    JsonValue& operator=(JsonValue&&) noexcept;
    ~JsonValue();

    bool IsNull() const { return kind == Kind::Null; }
    bool IsNumber() const { return kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Float; }
};

inline JsonValue::JsonValue() = default;
inline JsonValue::JsonValue(const JsonValue&) = default;
inline JsonValue::JsonValue(JsonValue&&) noexcept = default;
inline JsonValue& JsonValue::operator=(const JsonValue&) = default;
inline JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
inline JsonValue::~JsonValue() = default;

} // namespace qzo
