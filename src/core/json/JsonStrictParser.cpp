/*
 * Parses a JSON text into a JsonValue tree. Parse converts the text to UTF-8 and lets nlohmann's
 * SAX parser call TreeBuilder for each token. Scalars go through Add, while containers go through
 * Open and Close, which keep a stack of the containers still open; Place attaches every value to
 * the top of that stack. Each handler either returns true or throws, and failures reach the caller
 * as JsonContractError.
 */
#include "core/json/JsonStrictParser.h"

#include "core/json/JsonContractError.h"

#include <nlohmann/json.hpp>

#include <string>

namespace qzo {

namespace {

// Builds a JsonValue tree from nlohmann's event stream. Building our own tree keeps
// repeated object members in document order, which nlohmann's objects would merge.
class TreeBuilder
{
public:
    using number_integer_t = nlohmann::json::number_integer_t;
    using number_unsigned_t = nlohmann::json::number_unsigned_t;
    using number_float_t = nlohmann::json::number_float_t;
    using string_t = nlohmann::json::string_t;
    using binary_t = nlohmann::json::binary_t;

    // Empties the builder, so it is called once, after parsing has succeeded.
    JsonValue TakeRoot() { return std::move(m_root); }

    bool null() { return Add(JsonValue{}); }

    bool boolean(bool value)
    {
        JsonValue v;
        v.kind = JsonValue::Kind::Boolean;
        v.boolean = value;
        return Add(std::move(v));
    }

    bool number_integer(number_integer_t value)
    {
        JsonValue v;
        v.kind = JsonValue::Kind::Integer;
        v.integer = value;
        return Add(std::move(v));
    }

    // Whole numbers without a minus sign arrive here, however small: 7 becomes Unsigned and -7
    // becomes Integer. Readers of integers must accept both kinds.
    bool number_unsigned(number_unsigned_t value)
    {
        JsonValue v;
        v.kind = JsonValue::Kind::Unsigned;
        v.unsignedInteger = value;
        return Add(std::move(v));
    }

    bool number_float(number_float_t value, const string_t&)
    {
        JsonValue v;
        v.kind = JsonValue::Kind::Float;
        v.number = value;
        return Add(std::move(v));
    }

    bool string(string_t& value)
    {
        JsonValue v;
        v.kind = JsonValue::Kind::String;
        v.text = QString::fromStdString(value);
        return Add(std::move(v));
    }

    // The SAX interface requires this handler, though JSON text has no binary values.
    bool binary(binary_t&) { throw JsonContractError("binary values are not JSON"); }

    bool start_object(std::size_t)
    {
        JsonValue v;
        v.kind = JsonValue::Kind::Object;
        return Open(std::move(v));
    }

    bool key(string_t& name)
    {
        // The name comes before its value, so it waits here until Place uses it.
        m_pendingKey = QString::fromStdString(name);
        return true;
    }

    bool end_object() { return Close(); }

    bool start_array(std::size_t)
    {
        JsonValue v;
        v.kind = JsonValue::Kind::Array;
        return Open(std::move(v));
    }

    bool end_array() { return Close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error)
    {
        throw JsonContractError(error.what());
    }

private:
    // Places a finished value into the open container (or makes it the root) and
    // returns where it now lives.
    JsonValue* Place(JsonValue&& value)
    {
        if (m_stack.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        JsonValue* parent = m_stack.back();
        if (parent->kind == JsonValue::Kind::Array) {
            parent->items.push_back(std::move(value));
            return &parent->items.back();
        }
        // A nested container takes its name when it opens, not when it closes. In {"a":{"b":1}}
        // the name "a" is used up before "b" arrives, so one pending key is enough at any depth.
        parent->members.emplace_back(std::move(m_pendingKey), std::move(value));
        m_pendingKey.clear();
        return &parent->members.back().second;
    }

    bool Add(JsonValue&& value)
    {
        Place(std::move(value));
        return true;
    }

    bool Open(JsonValue&& container)
    {
        // Checked before the container is attached: with 64 open the next one throws, so 64 levels
        // pass and the 65th fails. The limit also bounds recursion when the tree is read or
        // destroyed.
        if (static_cast<int>(m_stack.size()) >= JsonStrictParser::MaxDepth) {
            throw JsonContractError("JSON nesting is deeper than "
                                    + std::to_string(JsonStrictParser::MaxDepth) + " levels");
        }
        // The stack points into the parents' child lists. That is safe because a
        // parent gains no further child while one of its children is still open.
        m_stack.push_back(Place(std::move(container)));
        return true;
    }

    bool Close()
    {
        // The container was already attached when it opened, so closing it only makes its parent
        // the current one again.
        m_stack.pop_back();
        return true;
    }

    JsonValue m_root;
    // Non-owning pointers into the tree under m_root, outermost first. The builder must not be
    // moved or copied while any are in use.
    std::vector<JsonValue*> m_stack;
    QString m_pendingKey;
};

} // namespace

JsonValue JsonStrictParser::Parse(const QString& json)
{
    const std::string utf8 = json.toStdString();
    TreeBuilder builder;
    try {
        // The returned flag can be ignored because parse_error throws instead of returning false.
        nlohmann::json::sax_parse(utf8, &builder, nlohmann::json::input_format_t::json,
                                  /*strict=*/true, /*ignore_comments=*/false);
    } catch (const nlohmann::json::exception& error) {
        throw JsonContractError(error.what());
    }
    return builder.TakeRoot();
}

} // namespace qzo
