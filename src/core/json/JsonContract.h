#pragma once

#include "core/json/JsonContractError.h"
#include "core/json/JsonTextWriter.h"
#include "core/json/JsonValue.h"

#include <QHash>
#include <QList>
#include <QString>

#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>

namespace qzo {

// A flat table of texts keyed by text, such as a language table. Keys are kept
// exactly as written, letter case included.
using TextTable = QHash<QString, QString>;

// One member of a record: its JSON name and where it lives in the record.
template <typename Record, typename Member>
struct JsonMember
{
    const char16_t* Name;
    Member Record::*Pointer;
};

// Specialised once per record type (see AotJsonContext.h) with a static tuple
// `Members` in declaration order. A type without a specialisation is not part of
// the contract and cannot be read or written.
template <typename Record>
struct JsonRecordMembers;

template <typename T>
concept JsonRecord = requires { JsonRecordMembers<T>::Members; };

// How one type is read and written. Only the types below are supported; anything
// else fails to compile.
template <typename T>
struct JsonContract;

template <>
struct JsonContract<QString>
{
    static void Write(QString& out, const QString& value) { JsonTextWriter::AppendString(out, value); }
    static QString Read(const JsonValue& json)
    {
        if (json.kind != JsonValue::Kind::String) {
            throw JsonContractError("expected a JSON string");
        }
        return json.text;
    }
};

template <>
struct JsonContract<bool>
{
    static void Write(QString& out, bool value) { JsonTextWriter::AppendBool(out, value); }
    static bool Read(const JsonValue& json)
    {
        if (json.kind != JsonValue::Kind::Boolean) {
            throw JsonContractError("expected true or false");
        }
        return json.boolean;
    }
};

template <>
struct JsonContract<int>
{
    static void Write(QString& out, int value) { JsonTextWriter::AppendInt(out, value); }
    static int Read(const JsonValue& json)
    {
        // The parser reports non-negative whole numbers as unsigned.
        if (json.kind == JsonValue::Kind::Unsigned && json.unsignedInteger <= std::numeric_limits<int>::max()) {
            return static_cast<int>(json.unsignedInteger);
        }
        if (json.kind == JsonValue::Kind::Integer && json.integer >= std::numeric_limits<int>::min()
            && json.integer <= std::numeric_limits<int>::max()) {
            return static_cast<int>(json.integer);
        }
        throw JsonContractError("expected a whole number in the 32-bit range");
    }
};

template <>
struct JsonContract<double>
{
    static void Write(QString& out, double value) { JsonTextWriter::AppendDouble(out, value); }
    static double Read(const JsonValue& json)
    {
        switch (json.kind) {
        case JsonValue::Kind::Integer: return static_cast<double>(json.integer);
        case JsonValue::Kind::Unsigned: return static_cast<double>(json.unsignedInteger);
        case JsonValue::Kind::Float: return json.number;
        default: throw JsonContractError("expected a JSON number");
        }
    }
};

// A value that may hold none: JSON null reads as none and none writes as null.
template <typename T>
struct JsonContract<std::optional<T>>
{
    static void Write(QString& out, const std::optional<T>& value)
    {
        if (value) {
            JsonContract<T>::Write(out, *value);
        } else {
            JsonTextWriter::AppendNull(out);
        }
    }
    static std::optional<T> Read(const JsonValue& json)
    {
        if (json.IsNull()) {
            return std::nullopt;
        }
        return JsonContract<T>::Read(json);
    }
};

template <typename T>
struct JsonContract<QList<T>>
{
    static void Write(QString& out, const QList<T>& values)
    {
        out += u'[';
        bool first = true;
        for (const T& value : values) {
            if (!first) {
                out += u',';
            }
            first = false;
            JsonContract<T>::Write(out, value);
        }
        out += u']';
    }
    static QList<T> Read(const JsonValue& json)
    {
        if (json.kind != JsonValue::Kind::Array) {
            throw JsonContractError("expected a JSON array");
        }
        QList<T> values;
        values.reserve(static_cast<qsizetype>(json.items.size()));
        for (const JsonValue& item : json.items) {
            values.push_back(JsonContract<T>::Read(item));
        }
        return values;
    }
};

template <>
struct JsonContract<TextTable>
{
    static void Write(QString& out, const TextTable& table)
    {
        out += u'{';
        bool first = true;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (!first) {
                out += u',';
            }
            first = false;
            JsonTextWriter::AppendString(out, it.key());
            out += u':';
            JsonTextWriter::AppendString(out, it.value());
        }
        out += u'}';
    }
    static TextTable Read(const JsonValue& json)
    {
        if (json.kind != JsonValue::Kind::Object) {
            throw JsonContractError("expected a JSON object of texts");
        }
        TextTable table;
        table.reserve(static_cast<qsizetype>(json.members.size()));
        for (const auto& [name, value] : json.members) {
            table.insert(name, JsonContract<QString>::Read(value));
        }
        return table;
    }
};

template <JsonRecord Record>
struct JsonContract<Record>
{
    static void Write(QString& out, const Record& record)
    {
        out += u'{';
        bool first = true;
        std::apply(
            [&](const auto&... member) {
                (WriteMember(out, first, record, member), ...);
            },
            JsonRecordMembers<Record>::Members);
        out += u'}';
    }

    // Starts from the default record; members are matched by name ignoring letter
    // case, unknown members are skipped, and a repeated member ends with its last value.
    static Record Read(const JsonValue& json)
    {
        if (json.kind != JsonValue::Kind::Object) {
            throw JsonContractError("expected a JSON object");
        }
        Record record{};
        // Clang 14 cannot capture structured bindings in a lambda: name the pair's halves.
        for (const auto& entry : json.members) {
            const QString& name = entry.first;
            const JsonValue& value = entry.second;
            std::apply(
                [&](const auto&... member) {
                    (void)(ReadMember(record, name, value, member) || ...);
                },
                JsonRecordMembers<Record>::Members);
        }
        return record;
    }

private:
    template <typename Member>
    static void WriteMember(QString& out, bool& first, const Record& record,
                            const JsonMember<Record, Member>& member)
    {
        if (!first) {
            out += u',';
        }
        first = false;
        JsonTextWriter::AppendString(out, QStringView(member.Name));
        out += u':';
        JsonContract<Member>::Write(out, record.*member.Pointer);
    }

    template <typename Member>
    static bool ReadMember(Record& record, const QString& name, const JsonValue& value,
                           const JsonMember<Record, Member>& member)
    {
        if (name.compare(QStringView(member.Name), Qt::CaseInsensitive) != 0) {
            return false;
        }
        record.*member.Pointer = JsonContract<Member>::Read(value);
        return true;
    }
};

// Whether JSON null at the top level means "no value" for T (texts, lists, tables
// and records) rather than an error (numbers and booleans).
template <typename T>
inline constexpr bool JsonAcceptsNull = !std::is_arithmetic_v<T>;

} // namespace qzo
