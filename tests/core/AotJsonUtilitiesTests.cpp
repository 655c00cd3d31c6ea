/*
 * Pins down the JSON text that AotJsonUtilities writes and the JSON it accepts, from escaping
 * single characters to the nesting limit. The writing tests compare against exact output strings,
 * since escapes, member order and null handling are all part of the contract. The reading tests
 * separate three outcomes: a filled value, an empty optional for a top-level null, and a
 * JsonContractError for input that breaks the rules. A round-trip test joins the two directions.
 * The tests share no state, so they can run in any order.
 */
#include "core/json/AotJsonUtilities.h"

#include <QRegularExpression>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

using namespace qzo;

namespace {

// One row of the escaping table. The name is printed when the row fails, as several of the texts
// cannot be read in a test log.
struct EscapeCase
{
    const char* name;
    QString text;
    QString expected;
};

// Appends raw UTF-16 units one at a time without checking that surrogates pair up. That is how the
// table gets a NUL and lone surrogates such as 0xD800 into a text.
QString FromUnits(std::initializer_list<char16_t> units)
{
    QString text;
    for (char16_t unit : units) {
        text += QChar(unit);
    }
    return text;
}

} // namespace

TEST(AotJsonUtilitiesTest, SerializeEscapesTextsAsTheEscapingTableSays)
{
    const EscapeCase cases[] = {
        {"empty", QString(), R"("")"},
        {"quotes and tag", QStringLiteral("\"hi\" <b>"), R"("\u0022hi\u0022 \u003Cb\u003E")"},
        {"line feed and e acute", QStringLiteral("a\nb\u00e9"), R"("a\nb\u00E9")"},
        {"short escapes", QStringLiteral("\b\t\n\f\r"), R"("\b\t\n\f\r")"},
        {"backslash", QStringLiteral("C:\\x"), R"("C:\\x")"},
        {"html and script specials", QStringLiteral("&'+<>`"), R"("\u0026\u0027\u002B\u003C\u003E\u0060")"},
        {"slash stays", QStringLiteral("a/b"), R"("a/b")"},
        {"script end tag", QStringLiteral("</script><script>alert(1)</script>"),
         R"("\u003C/script\u003E\u003Cscript\u003Ealert(1)\u003C/script\u003E")"},
        {"other controls and delete", FromUnits({0x00, 0x01, 0x1F, 0x7F}), R"("\u0000\u0001\u001F\u007F")"},
        {"line and paragraph separators", FromUnits({0x2028, 0x2029}), R"("\u2028\u2029")"},
        {"byte order mark and nbsp", FromUnits({0xFEFF, 0x00A0}), R"("\uFEFF\u00A0")"},
        {"astral as two surrogates", QString::fromUcs4(U"\U0001F600"), R"("\uD83D\uDE00")"},
        {"lone high surrogate", FromUnits({u'a', 0xD800, u'b'}), R"("a\uD800b")"},
        {"lone low surrogate", FromUnits({0xDC00}), R"("\uDC00")"},
        {"printable ascii untouched", QStringLiteral("Az09 !#$%()*,-.:;=?@[]^_{|}~"),
         R"("Az09 !#$%()*,-.:;=?@[]^_{|}~")"},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(AotJsonUtilities::Serialize(c.text), c.expected) << c.name;
    }
}

TEST(AotJsonUtilitiesTest, SerializedTextCannotLeaveAJavaScriptStringLiteral)
{
    // Every character a page could use to end the literal, the script element or
    // the line, plus broken UTF-16.
    QString hostile = QStringLiteral("'\"`</script>\\\r\n&+${x}");
    hostile += QChar(0x2028);
    hostile += QChar(0x2029);
    hostile += QChar(0xD800);
    hostile += QChar(0xDFFF);
    // Ends the input on a backslash and a quote, right before the closing quote of the literal. If
    // either were copied unescaped, it could be mistaken for part of the literal's own ending.
    hostile += QStringLiteral("\\\"");
    const QString literal = AotJsonUtilities::Serialize(hostile);

    // Only printable ASCII; quotes only at the two ends; backslashes only as the
    // start of a known escape; none of the characters that end a script or attribute.
    const QString inner = literal.mid(1, literal.size() - 2);
    EXPECT_TRUE(literal.startsWith(u'"') && literal.endsWith(u'"')) << literal.toStdString();
    // Works on the text without its outer quotes, so a quote found here must have come from the
    // input.
    for (const QChar ch : inner) {
        EXPECT_TRUE(ch.unicode() >= 0x20 && ch.unicode() < 0x7F) << literal.toStdString();
        EXPECT_FALSE(QStringLiteral("\"'<>&+`").contains(ch)) << literal.toStdString();
    }
    static const QRegularExpression escapes(QStringLiteral(R"(\\(?:[bfnrt\\]|u[0-9A-F]{4}))"));
    QString stripped = inner;
    stripped.remove(escapes);
    EXPECT_FALSE(stripped.contains(u'\\')) << literal.toStdString();
}

TEST(AotJsonUtilitiesTest, TextsRoundTripThroughTheReader)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("\"quoted\" <b>&amp;</b> 'it' + `x` \\ / \t\n"),
        QString::fromUcs4(U"\u00e9\u2028\U0001F600 \u4e2d"),
    };
    for (const QString& text : texts) {
        const auto back = AotJsonUtilities::Deserialize<QString>(AotJsonUtilities::Serialize(text));
        // Stops the test before the dereference below. An empty optional would mean that the text
        // had come back as null.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, text);
    }
}

TEST(AotJsonUtilitiesTest, RecordsAreWrittenCompactInDeclarationOrder)
{
    // Code is left unset, and the expected output shows it as null in its place rather than left
    // out. The false flags are written as well.
    WebKeyboardShortcutPayload key;
    key.Type = QStringLiteral("down");
    key.Key = QStringLiteral("<");
    key.Alt = true;
    EXPECT_EQ(AotJsonUtilities::Serialize(key),
              R"({"Type":"down","Key":"\u003C","Code":null,"Alt":true,"Ctrl":false,"Shift":false,"Repeat":false})");

    ReadingTextContent content;
    content.Text = QStringLiteral("Go");
    content.Links = QList<ReadingTextLink>{{0, 2, QStringLiteral("https://a.example/?q=1&r=2")}};
    EXPECT_EQ(AotJsonUtilities::Serialize(content),
              R"({"Text":"Go","Links":[{"StartIndex":0,"Length":2,"Url":"https://a.example/?q=1\u0026r=2"}]})");

    // A list that is reset is written as null, which keeps it distinct from an empty list. The
    // reader makes the same distinction.
    content.Links.reset();
    EXPECT_EQ(AotJsonUtilities::Serialize(content), R"({"Text":"Go","Links":null})");
    EXPECT_EQ(AotJsonUtilities::Serialize(std::optional<ReadingTextContent>()), "null");
    EXPECT_EQ(AotJsonUtilities::Serialize(QStringList{QStringLiteral("a"), QStringLiteral("b")}), R"(["a","b"])");
    EXPECT_EQ(AotJsonUtilities::Serialize(TextTable{{QStringLiteral("K"), QStringLiteral("v'")}}),
              R"({"K":"v\u0027"})");
}

// Record members match in any letter case, and a member that is not in the input keeps its
// default. Keys of a TextTable follow a different rule and stay case-sensitive.
TEST(AotJsonUtilitiesTest, MemberNamesAreMatchedIgnoringCase)
{
    const auto route = AotJsonUtilities::Deserialize<WebRouteChangedPayload>(
        R"({"url":"https://example.org/","TITLE":"Home"})");
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(route->Url, QStringLiteral("https://example.org/"));
    EXPECT_EQ(route->Title, QStringLiteral("Home"));
    EXPECT_FALSE(route->Reason.has_value());

    // A member given twice, in two spellings, ends with the value written last.
    const auto twice = AotJsonUtilities::Deserialize<WebRouteChangedPayload>(
        R"({"url":"a","URL":"b","Url":"c","uRl":"d"})");
    EXPECT_EQ(twice->Url, QStringLiteral("d"));

    const auto keys = AotJsonUtilities::Deserialize<WebKeyboardShortcutPayload>(
        R"({"type":"down","key":"c","code":"KeyC","alt":true,"ctrl":false,"shift":true,"repeat":false})");
    EXPECT_EQ(keys->Code, QStringLiteral("KeyC"));
    EXPECT_TRUE(keys->Alt);
    EXPECT_TRUE(keys->Shift);
}

TEST(AotJsonUtilitiesTest, NullAndMissingMembersDiffer)
{
    // An explicit null clears the list, while a missing member below leaves the default, which is
    // an empty list that is present. Code that tests has_value() on Links therefore sees a
    // difference between the two inputs.
    const auto withNull = AotJsonUtilities::Deserialize<ReadingTextContent>(R"({"text":"t","links":null})");
    EXPECT_EQ(withNull->Text, QStringLiteral("t"));
    EXPECT_FALSE(withNull->Links.has_value());

    const auto missing = AotJsonUtilities::Deserialize<ReadingTextContent>(R"({"text":"t"})");
    ASSERT_TRUE(missing->Links.has_value());
    EXPECT_TRUE(missing->Links->isEmpty());

    const auto nullText = AotJsonUtilities::Deserialize<ReadingSection>(R"({"Title":null})");
    EXPECT_FALSE(nullText->Title.has_value());
    EXPECT_EQ(nullText->Id, QString(""));

    // Defaults differ by member: with neither given, Enabled stays true and Name stays unset.
    // Changing a default in the record changes what a short manifest means.
    const auto manifest = AotJsonUtilities::Deserialize<AccessibilityPatchManifest>(
        R"({"id":"bank","urlPatterns":["*://x/*"],"scriptFiles":["a.js","b.js"]})");
    EXPECT_TRUE(manifest->Enabled);
    EXPECT_EQ(manifest->UrlPatterns, QStringList{QStringLiteral("*://x/*")});
    EXPECT_EQ(manifest->ScriptFiles->size(), 2);
    EXPECT_FALSE(manifest->Name.has_value());

    // A null as the whole document gives an empty optional for records, texts and lists, even with
    // white space around it. A top-level int is stricter and throws, as the strict reading test
    // shows.
    EXPECT_FALSE(AotJsonUtilities::Deserialize<WebKeyboardShortcutPayload>("null").has_value());
    EXPECT_FALSE(AotJsonUtilities::Deserialize<QString>(" null ").has_value());
    EXPECT_FALSE(AotJsonUtilities::Deserialize<QList<ReadingSection>>("null").has_value());
}

TEST(AotJsonUtilitiesTest, UnknownMembersAreSkippedWithTheirWholeValue)
{
    // The skipped Extra value contains a nested WordCount holding a string. If the reader took
    // that for the record's own member, it would throw or lose the 12. HasMore comes after Extra
    // to show that reading resumes at the right place.
    const auto sections = AotJsonUtilities::Deserialize<QList<ReadingSection>>(
        R"([{"Id":"s1","WordCount":12,"Extra":[1,{"WordCount":"x"},[null]],"HasMore":true},{"index":-3}])");
    ASSERT_TRUE(sections.has_value());
    ASSERT_EQ(sections->size(), 2);
    EXPECT_EQ(sections->at(0).WordCount, 12);
    EXPECT_TRUE(sections->at(0).HasMore);
    EXPECT_EQ(sections->at(1).Index, -3);
}

TEST(AotJsonUtilitiesTest, TextTablesKeepKeysExactly)
{
    // Three spellings of one word remain three entries, where a record would fold them into one
    // member.
    const auto table = AotJsonUtilities::Deserialize<TextTable>(R"({"Color":"a","color":"b","COLOR":"c"})");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->size(), 3);
    EXPECT_EQ(table->value(QStringLiteral("color")), QStringLiteral("b"));
    EXPECT_EQ(table->value(QStringLiteral("COLOR")), QStringLiteral("c"));
}

TEST(AotJsonUtilitiesTest, StrictReadingRejectsWhatTheContractForbids)
{
    // Holds the read as a callable so that it runs inside EXPECT_THROW and not while the table is
    // being built.
    struct Case
    {
        const char* name;
        std::function<void()> read;
    };
    // The inner lambda copies just the pointer. That works because the rows pass string literals,
    // which outlive the table.
    const auto section = [](const char* json) {
        return [json] { AotJsonUtilities::Deserialize<ReadingSection>(json); };
    };
    const auto keyboard = [](const char* json) {
        return [json] { AotJsonUtilities::Deserialize<WebKeyboardShortcutPayload>(json); };
    };
    const auto text = [](const char* json) {
        return [json] { AotJsonUtilities::Deserialize<QString>(json); };
    };
    // Integers are judged by spelling as well as value: 1.0 and 1e2 are whole numbers but are
    // refused for an int member. The range rows sit one step outside 32 bits, at 2147483648 and
    // -2147483649. In the raw control character row, \t is an ordinary C++ escape, so the parser
    // receives a real tab inside the string.
    const Case cases[] = {
        {"number inside a string", section(R"({"WordCount":"12"})")},
        {"fraction for an integer", section(R"({"WordCount":1.5})")},
        {"whole fraction for an integer", section(R"({"WordCount":1.0})")},
        {"exponent for an integer", section(R"({"WordCount":1e2})")},
        {"integer above 32 bits", section(R"({"WordCount":2147483648})")},
        {"integer below 32 bits", section(R"({"WordCount":-2147483649})")},
        {"huge integer", section(R"({"WordCount":99999999999999999999})")},
        {"null for an integer", section(R"({"WordCount":null})")},
        {"null for a boolean", keyboard(R"({"Alt":null})")},
        {"string for a boolean", keyboard(R"({"Alt":"true"})")},
        {"number for a boolean", keyboard(R"({"Alt":1})")},
        {"number for a text", keyboard(R"({"Key":5})")},
        {"object for a text", keyboard(R"({"Key":{}})")},
        {"array for a record", keyboard(R"([])")},
        {"string for a list", [] { AotJsonUtilities::Deserialize<ReadingTextContent>(R"({"Links":"x"})"); }},
        {"null inside a list of records", [] { AotJsonUtilities::Deserialize<ReadingTextContent>(R"({"Links":[null]})"); }},
        {"number in a text table", [] { AotJsonUtilities::Deserialize<TextTable>(R"({"a":1})"); }},
        {"comment", keyboard("{/* c */}")},
        {"line comment", keyboard("{}// c")},
        {"trailing comma in object", keyboard(R"({"Alt":true,})")},
        {"trailing comma in array", [] { AotJsonUtilities::Deserialize<QStringList>(R"(["a",])"); }},
        {"text after the value", keyboard("{} {}")},
        {"text after a string", text(R"("a" "b")")},
        {"single quotes", text("'a'")},
        {"unquoted text", text("abc")},
        {"number read as a text", text("12")},
        {"empty input", text("")},
        {"white space only", text("  ")},
        {"raw control character in a string", text("\"a\tb\"")},
        {"lone surrogate escape", text(R"("\uD800")")},
        {"null for a top-level integer", [] { AotJsonUtilities::Deserialize<int>("null"); }},
        {"NaN literal", [] { AotJsonUtilities::Deserialize<double>("NaN"); }},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(c.read(), JsonContractError) << c.name;
    }
    // A null QString counts as a bad argument, not as bad JSON, so it raises a different exception
    // from the empty input in the table.
    EXPECT_THROW(AotJsonUtilities::Deserialize<QString>(QString()), std::invalid_argument);
}

TEST(AotJsonUtilitiesTest, NestingIsLimitedTo64Levels)
{
    // Builds arrays nested to the given depth, so nested(2) is [[]].
    const auto nested = [](int depth) {
        return QString(depth, u'[') + QString(depth, u']');
    };
    EXPECT_NO_THROW(JsonStrictParser::Parse(nested(64)));
    EXPECT_THROW(JsonStrictParser::Parse(nested(65)), JsonContractError);
    // A depth this large must end in the same exception, so the limit has to take effect before
    // deep recursion can exhaust the stack.
    EXPECT_THROW(JsonStrictParser::Parse(nested(100000)), JsonContractError);

    // Repeats the check with objects, as both kinds of bracket count towards the limit. The
    // innermost 1 and the 65 closing braces keep the text well formed apart from its depth.
    QString deepObject;
    for (int i = 0; i < 65; ++i) {
        deepObject += QStringLiteral(R"({"Extra":)");
    }
    deepObject += u'1' + QString(65, u'}');
    EXPECT_THROW(AotJsonUtilities::Deserialize<WebRouteChangedPayload>(deepObject), JsonContractError);
}

TEST(AotJsonUtilitiesTest, BoundaryNumbersAreAccepted)
{
    // These are the outermost values a 32-bit int can hold, one step inside the rows that are
    // rejected above. A negative zero is accepted and reads as plain 0.
    const auto section = AotJsonUtilities::Deserialize<ReadingSection>(
        R"({"WordCount":2147483647,"Depth":-2147483648,"Index":-0})");
    EXPECT_EQ(section->WordCount, 2147483647);
    // Written as a subtraction because 2147483648 does not fit in a 32-bit int, and C++ applies
    // the minus sign only after reading the number.
    EXPECT_EQ(section->Depth, -2147483647 - 1);
    EXPECT_EQ(section->Index, 0);
    // An exponent is fine for a double, although the same notation is refused for an integer.
    EXPECT_DOUBLE_EQ(*AotJsonUtilities::Deserialize<double>("1.5e3"), 1500.0);
    EXPECT_EQ(AotJsonUtilities::Serialize(0.1), "0.1");
    // JSON has no spelling for NaN, so writing one throws instead of producing text that the
    // reader would refuse.
    EXPECT_THROW(AotJsonUtilities::Serialize(std::numeric_limits<double>::quiet_NaN()), JsonContractError);
}
