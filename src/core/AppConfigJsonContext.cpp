/*
 * Turns the settings record into JSON text and back, and also reads the data-folder record.
 * Writing builds one ordered tree from the inside out, rules into schemes and then schemes and
 * bindings into the record, which Serialize dumps. Reading parses the text, then an ObjectReader
 * for each JSON object copies the keys it finds into a record that starts with its defaults. An
 * absent key therefore keeps its default, an unknown key is ignored, and a value of the wrong kind
 * ends the read with a FormatError.
 */
#include "core/AppConfigJsonContext.h"

#include "core/FormatError.h"
#include "core/JsonNumberWriter.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace qzo {

namespace {

using Json = nlohmann::ordered_json;

// ---- writing ----

Json Text(const QString& text)
{
    // The JSON library holds texts as UTF-8, which is what toStdString gives.
    return text.toStdString();
}

// No text is written as null and an empty text as "", so the reader can tell the two apart.
Json OptionalText(const std::optional<QString>& text)
{
    return text ? Text(*text) : Json(nullptr);
}

Json OptionalNumber(const std::optional<double>& value)
{
    return value ? JsonNumberWriter::ToJson(*value) : Json(nullptr);
}

// Enums are stored by number, so the numeric values of the enumerators are part of the file
// format: renumbering them would change the meaning of saved files.
template <typename Enum>
Json EnumNumber(Enum value)
{
    return static_cast<int>(value);
}

template <typename Enum>
Json OptionalEnumList(const std::optional<QList<Enum>>& values)
{
    // A missing list becomes null and an empty one []. The difference must survive the file,
    // because only a missing list is filled at start-up.
    if (!values)
        return nullptr;
    Json array = Json::array();
    for (const Enum value : *values)
        array.push_back(EnumNumber(value));
    return array;
}

Json RuleToJson(const ColorRangeMapping& rule)
{
    Json json = Json::object();
    // The keys come out in the order they are assigned here, since ordered_json keeps insertion
    // order. The reader finds them by name and does not depend on it.
    json["name"] = OptionalText(rule.Name);
    json["isEnabled"] = rule.IsEnabled;
    json["targetProperty"] = EnumNumber(rule.TargetProperty);
    json["tolerance"] = JsonNumberWriter::ToJson(rule.Tolerance);
    json["source"] = Text(rule.SerializedSource());
    json["target"] = Text(rule.SerializedTarget());
    return json;
}

Json SchemeToJson(const CustomColorScheme& scheme)
{
    Json rules = Json::array();
    for (const auto& rule : scheme.ColorRangeMappings)
        rules.push_back(RuleToJson(rule));
    Json json = Json::object();
    json["name"] = OptionalText(scheme.Name);
    json["isEnabled"] = scheme.IsEnabled;
    json["kind"] = EnumNumber(scheme.Kind);
    // The finished array is moved into the tree to spare a copy, and the local variable is not
    // used again.
    json["colorRangeMappings"] = std::move(rules);
    json["foreground"] = Text(scheme.SerializedForeground());
    json["background"] = Text(scheme.SerializedBackground());
    return json;
}

Json BindingToJson(const AppShortcutBinding& binding)
{
    Json json = Json::object();
    json["id"] = Text(binding.Id);
    json["key"] = Text(binding.Key);
    json["alt"] = binding.Alt;
    json["control"] = binding.Control;
    json["shift"] = binding.Shift;
    return json;
}

Json ConfigToJson(const AppConfig& c)
{
    Json schemes = Json::array();
    for (const auto& scheme : c.CustomColorSchemes)
        schemes.push_back(SchemeToJson(scheme));
    Json bindings = Json::array();
    for (const auto& binding : c.ShortcutBindings)
        bindings.push_back(BindingToJson(binding));
    // Null stands for a missing list. Otherwise the slots are written in order, empty ones as "",
    // so that each name keeps its position.
    Json fonts = nullptr;
    if (const auto names = c.SerializedEnabledAccessibilityFontFamilies()) {
        fonts = Json::array();
        for (const QString& name : *names)
            fonts.push_back(Text(name));
    }

    // Each key here has its counterpart in ConfigFromJson. A key renamed on one side only raises
    // no error: the reader finds it absent and the setting silently falls back to its default.
    // DebugOverlayEnabled and CustomHtmlSources are left out, so they come back with their
    // defaults after a save and load.
    Json json = Json::object();
    json["selectedLanguage"] = c.SelectedLanguage ? EnumNumber(*c.SelectedLanguage) : Json(nullptr);
    json["enabledAccessibilityWeights"] = OptionalEnumList(c.EnabledAccessibilityWeights);
    json["customColorSchemes"] = std::move(schemes);
    json["selectedSchemeName"] = OptionalText(c.SelectedSchemeName);
    json["cursorIndicatorIcon"] = Text(c.CursorIndicatorIcon);
    json["useApplicationCursor"] = c.UseApplicationCursor;
    json["visualCrashPreventionEnabled"] = c.VisualCrashPreventionEnabled;
    json["inspectEnabled"] = c.InspectEnabled;
    json["hidePageUntilReadabilityApplied"] = c.HidePageUntilReadabilityApplied;
    json["cursorIndicatorScale"] = JsonNumberWriter::ToJson(c.CursorIndicatorScale);
    json["cursorIndicatorFrameEnabled"] = c.CursorIndicatorFrameEnabled;
    json["standardCursorIcon"] = Text(c.StandardCursorIcon);
    json["standardCursorScale"] = JsonNumberWriter::ToJson(c.StandardCursorScale);
    json["standardCursorFrameEnabled"] = c.StandardCursorFrameEnabled;
    json["linkCursorIcon"] = Text(c.LinkCursorIcon);
    json["linkCursorScale"] = JsonNumberWriter::ToJson(c.LinkCursorScale);
    json["linkCursorFrameEnabled"] = c.LinkCursorFrameEnabled;
    json["enabledAccessibilityReadModes"] = OptionalEnumList(c.EnabledAccessibilityReadModes);
    json["selectedAccessibilityWeight"] = EnumNumber(c.SelectedAccessibilityWeight);
    json["selectedAccessibilityReadMode"] = EnumNumber(c.SelectedAccessibilityReadMode);
    json["defaultSpeechRate"] = c.DefaultSpeechRate;
    json["singleWordReadingSpeedLevel"] = c.SingleWordReadingSpeedLevel;
    json["singleLineReadingSpeedFactor"] = JsonNumberWriter::ToJson(c.SingleLineReadingSpeedFactor);
    json["zoomFactor"] = JsonNumberWriter::ToJson(c.ZoomFactor);
    json["uiZoomFactor"] = JsonNumberWriter::ToJson(c.UIZoomFactor);
    json["searchEngine"] = EnumNumber(c.SearchEngine);
    json["startupPage"] = EnumNumber(c.StartupPage);
    json["startupCustomUrl"] = Text(c.StartupCustomUrl);
    json["usePageTitleAsWindowTitle"] = c.UsePageTitleAsWindowTitle;
    json["lastVisitedUrl"] = Text(c.LastVisitedUrl);
    json["appScaleFactor"] = JsonNumberWriter::ToJson(c.AppScaleFactor);
    json["shortcutBindings"] = std::move(bindings);
    json["userInterfaceFontSize"] = JsonNumberWriter::ToJson(c.UserInterfaceFontSize);
    json["screen"] = c.Screen;
    json["isBrowser"] = c.IsBrowser;
    json["isFullscreen"] = c.IsFullscreen;
    json["isManual"] = c.IsManual;
    json["currentPageIndex"] = c.CurrentPageIndex;
    json["prefWindowTop"] = OptionalNumber(c.PrefWindowTop);
    json["prefWindowLeft"] = OptionalNumber(c.PrefWindowLeft);
    json["prefWindowWidth"] = OptionalNumber(c.PrefWindowWidth);
    json["prefWindowHeight"] = OptionalNumber(c.PrefWindowHeight);
    json["serializedEnabledAccessibilityFontFamilies"] = std::move(fonts);
    json["serializedSelectedAccessibilityFontFamily"] = OptionalText(c.SerializedSelectedAccessibilityFontFamily());
    json["cursorIndicatorAccentColor"] = Text(c.SerializedCursorIndicatorAccentColor());
    json["standardCursorAccentColor"] = Text(c.SerializedStandardCursorAccentColor());
    json["linkCursorAccentColor"] = Text(c.SerializedLinkCursorAccentColor());
    json["globalAccentColor"] = Text(c.SerializedGlobalAccentColor());
    return json;
}

// ---- reading ----

[[noreturn]] void WrongKind(const char* key, const char* expected)
{
    // The function never returns, and its attribute tells the compiler so; that is why ToInt may
    // end with a call to it and no return value.
    throw FormatError(QStringLiteral("The settings value \"%1\" is not %2.")
                          .arg(QString::fromLatin1(key), QString::fromLatin1(expected)));
}

// Reads the keys of one JSON object into fields; each read is skipped when the key is absent.
class ObjectReader
{
public:
    // The object check comes first, so the lookups in With can rely on having an object. For a
    // whole record, the description takes the key's place in the message.
    ObjectReader(const Json& json, const char* what)
        : m_json(json)
    {
        if (!json.is_object())
            WrongKind(what, "an object");
    }

    // All the readers below go through this lookup. Absent and null are different cases: an absent
    // key leaves the field alone, while a null is passed on and each reader decides what it means.
    template <typename Read>
    void With(const char* key, Read read) const
    {
        const auto it = m_json.find(key);
        if (it != m_json.end())
            read(*it);
    }

    void Bool(const char* key, bool& field) const
    {
        With(key, [&](const Json& v) {
            // Neither 0 and 1 nor the text "true" is converted, and null is refused as well.
            if (!v.is_boolean())
                WrongKind(key, "true or false");
            field = v.get<bool>();
        });
    }

    void Int(const char* key, int& field) const
    {
        With(key, [&](const Json& v) { field = ToInt(key, v); });
    }

    template <typename Enum>
    void EnumValue(const char* key, Enum& field) const
    {
        // The number is cast as it stands, and the range applied to it is that of int, checked in
        // ToInt.
        With(key, [&](const Json& v) { field = static_cast<Enum>(ToInt(key, v)); });
    }

    template <typename Enum>
    void OptionalEnum(const char* key, std::optional<Enum>& field) const
    {
        With(key, [&](const Json& v) {
            // Null clears a value the field already had, whereas an absent key keeps it.
            if (v.is_null())
                field.reset();
            else
                field = static_cast<Enum>(ToInt(key, v));
        });
    }

    template <typename Enum>
    void OptionalEnumList(const char* key, std::optional<QList<Enum>>& field) const
    {
        With(key, [&](const Json& v) {
            if (v.is_null()) {
                field.reset();
                return;
            }
            if (!v.is_array())
                WrongKind(key, "a list");
            // The items are gathered in a list of their own and assigned at the end, so a bad item
            // throws before the field has changed.
            QList<Enum> values;
            for (const Json& item : v)
                values.append(static_cast<Enum>(ToInt(key, item)));
            field = values;
        });
    }

    void Number(const char* key, double& field) const
    {
        With(key, [&](const Json& v) { field = ToNumber(key, v); });
    }

    void OptionalNumber(const char* key, std::optional<double>& field) const
    {
        With(key, [&](const Json& v) {
            // The window bounds use this: null means that no value was saved, which is not the
            // same as 0.
            if (v.is_null())
                field.reset();
            else
                field = ToNumber(key, v);
        });
    }

    // A text that may be null; null reads as the empty text.
    void Text(const char* key, QString& field) const
    {
        // Null replaces even a default that is not empty. A null "cursorIndicatorIcon" gives an
        // empty icon text, while leaving the key out keeps the built-in icon.
        With(key, [&](const Json& v) { field = ToOptionalText(key, v).value_or(QString()); });
    }

    void OptionalText(const char* key, std::optional<QString>& field) const
    {
        With(key, [&](const Json& v) { field = ToOptionalText(key, v); });
    }

    // Hands a colour text (or any required text) to a setter.
    template <typename Set>
    void RequiredText(const char* key, Set set) const
    {
        // Null is refused here, unlike in Text, because the setter needs a text to parse. What the
        // setter itself throws passes through to the caller.
        With(key, [&](const Json& v) {
            if (!v.is_string())
                WrongKind(key, "a text");
            set(QString::fromStdString(v.get<std::string>()));
        });
    }

    // An array of objects (or null, read as an empty list).
    template <typename Item, typename ReadItem>
    void ObjectList(const char* key, QList<Item>& field, ReadItem readItem) const
    {
        With(key, [&](const Json& v) {
            // The list is cleared once the key is found, so the file's items replace earlier ones
            // instead of adding to them, and null leaves it empty.
            field.clear();
            if (v.is_null())
                return;
            if (!v.is_array())
                WrongKind(key, "a list");
            for (const Json& item : v)
                field.append(readItem(item));
        });
    }

    // Static and public, so that the font readers in ConfigFromJson can use it on values that are
    // not direct fields, such as the items of a list.
    static std::optional<QString> ToOptionalText(const char* key, const Json& v)
    {
        if (v.is_null())
            return std::nullopt;
        if (!v.is_string())
            WrongKind(key, "a text");
        return QString::fromStdString(v.get<std::string>());
    }

private:
    static int ToInt(const char* key, const Json& v)
    {
        // The parser stores whole numbers without a minus sign as unsigned and negative ones as
        // signed. Unsigned values also count as integers in the library, so this test has to come
        // first. The value 2147483647 is returned from here, while 2147483648 does not fit and
        // falls through to the error.
        if (v.is_number_unsigned()) {
            const auto value = v.get<std::uint64_t>();
            if (value <= std::uint64_t(std::numeric_limits<int>::max()))
                return int(value);
        } else if (v.is_number_integer()) {
            // Negative numbers arrive here, such as the -1 that Screen has by default. Both limits
            // are compared in 64 bits before narrowing, so nothing wraps around.
            const auto value = v.get<std::int64_t>();
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                return int(value);
        }
        // This is reached by numbers outside the range of int, by texts and null, and by numbers
        // written with a fraction: 1.0 is refused although its value is whole.
        WrongKind(key, "a whole number");
    }

    static double ToNumber(const char* key, const Json& v)
    {
        // Whole numbers are accepted too, so a zoom factor written as 2 reads as 2.0.
        if (!v.is_number())
            WrongKind(key, "a number");
        return v.get<double>();
    }

    // Only a reference is kept, so the JSON value must outlive the reader. The functions here meet
    // this by using the reader as a local variable while their caller holds the value.
    const Json& m_json;
};

ColorRangeMapping RuleFromJson(const Json& json)
{
    // An item that is not an object is reported under the name of the list it stands in.
    ObjectReader reader(json, "colorRangeMappings");
    ColorRangeMapping rule;
    reader.OptionalText("name", rule.Name);
    reader.Bool("isEnabled", rule.IsEnabled);
    reader.EnumValue("targetProperty", rule.TargetProperty);
    reader.Number("tolerance", rule.Tolerance);
    // The colours go through the rule's own setters, the counterparts of the getters that
    // RuleToJson calls.
    reader.RequiredText("source", [&](const QString& text) { rule.SetSerializedSource(text); });
    reader.RequiredText("target", [&](const QString& text) { rule.SetSerializedTarget(text); });
    return rule;
}

CustomColorScheme SchemeFromJson(const Json& json)
{
    ObjectReader reader(json, "customColorSchemes");
    CustomColorScheme scheme;
    reader.OptionalText("name", scheme.Name);
    reader.Bool("isEnabled", scheme.IsEnabled);
    reader.EnumValue("kind", scheme.Kind);
    // RuleFromJson runs once for each item, so one malformed rule fails the whole read and not
    // just its scheme.
    reader.ObjectList("colorRangeMappings", scheme.ColorRangeMappings, RuleFromJson);
    reader.RequiredText("foreground", [&](const QString& text) { scheme.SetSerializedForeground(text); });
    reader.RequiredText("background", [&](const QString& text) { scheme.SetSerializedBackground(text); });
    return scheme;
}

AppShortcutBinding BindingFromJson(const Json& json)
{
    ObjectReader reader(json, "shortcutBindings");
    AppShortcutBinding binding;
    // A null id or key reads as an empty text and is no error.
    reader.Text("id", binding.Id);
    reader.Text("key", binding.Key);
    reader.Bool("alt", binding.Alt);
    reader.Bool("control", binding.Control);
    reader.Bool("shift", binding.Shift);
    return binding;
}

AppConfig ConfigFromJson(const Json& json)
{
    ObjectReader r(json, "the settings record");
    // The record starts with the defaults of its class, and these remain for every key the file
    // lacks. A file with just {} thus gives a default record. Missing schemes and shortcuts are
    // not filled in here; that is the work of the Ensure methods.
    AppConfig c;
    r.OptionalEnum("selectedLanguage", c.SelectedLanguage);
    r.OptionalEnumList("enabledAccessibilityWeights", c.EnabledAccessibilityWeights);
    r.ObjectList("customColorSchemes", c.CustomColorSchemes, SchemeFromJson);
    r.OptionalText("selectedSchemeName", c.SelectedSchemeName);
    r.Text("cursorIndicatorIcon", c.CursorIndicatorIcon);
    r.Bool("useApplicationCursor", c.UseApplicationCursor);
    r.Bool("visualCrashPreventionEnabled", c.VisualCrashPreventionEnabled);
    r.Bool("inspectEnabled", c.InspectEnabled);
    r.Bool("hidePageUntilReadabilityApplied", c.HidePageUntilReadabilityApplied);
    r.Number("cursorIndicatorScale", c.CursorIndicatorScale);
    r.Bool("cursorIndicatorFrameEnabled", c.CursorIndicatorFrameEnabled);
    r.Text("standardCursorIcon", c.StandardCursorIcon);
    r.Number("standardCursorScale", c.StandardCursorScale);
    r.Bool("standardCursorFrameEnabled", c.StandardCursorFrameEnabled);
    r.Text("linkCursorIcon", c.LinkCursorIcon);
    r.Number("linkCursorScale", c.LinkCursorScale);
    r.Bool("linkCursorFrameEnabled", c.LinkCursorFrameEnabled);
    r.OptionalEnumList("enabledAccessibilityReadModes", c.EnabledAccessibilityReadModes);
    r.EnumValue("selectedAccessibilityWeight", c.SelectedAccessibilityWeight);
    r.EnumValue("selectedAccessibilityReadMode", c.SelectedAccessibilityReadMode);
    r.Int("defaultSpeechRate", c.DefaultSpeechRate);
    r.Int("singleWordReadingSpeedLevel", c.SingleWordReadingSpeedLevel);
    r.Number("singleLineReadingSpeedFactor", c.SingleLineReadingSpeedFactor);
    r.Number("zoomFactor", c.ZoomFactor);
    r.Number("uiZoomFactor", c.UIZoomFactor);
    r.EnumValue("searchEngine", c.SearchEngine);
    r.EnumValue("startupPage", c.StartupPage);
    r.Text("startupCustomUrl", c.StartupCustomUrl);
    r.Bool("usePageTitleAsWindowTitle", c.UsePageTitleAsWindowTitle);
    r.Text("lastVisitedUrl", c.LastVisitedUrl);
    r.Number("appScaleFactor", c.AppScaleFactor);
    r.ObjectList("shortcutBindings", c.ShortcutBindings, BindingFromJson);
    r.Number("userInterfaceFontSize", c.UserInterfaceFontSize);
    r.Int("screen", c.Screen);
    r.Bool("isBrowser", c.IsBrowser);
    r.Bool("isFullscreen", c.IsFullscreen);
    r.Bool("isManual", c.IsManual);
    r.Int("currentPageIndex", c.CurrentPageIndex);
    r.OptionalNumber("prefWindowTop", c.PrefWindowTop);
    r.OptionalNumber("prefWindowLeft", c.PrefWindowLeft);
    r.OptionalNumber("prefWindowWidth", c.PrefWindowWidth);
    r.OptionalNumber("prefWindowHeight", c.PrefWindowHeight);
    // Read by hand because the list has to pass through its setter, which cuts or pads it to three
    // slots. The list ["A", null] becomes "A" and two empty slots, while null for the whole list
    // leaves it missing.
    r.With("serializedEnabledAccessibilityFontFamilies", [&](const Json& v) {
        if (v.is_null()) {
            c.SetSerializedEnabledAccessibilityFontFamilies(std::nullopt);
            return;
        }
        if (!v.is_array())
            WrongKind("serializedEnabledAccessibilityFontFamilies", "a list");
        QStringList names;
        for (const Json& item : v)
            names.append(ObjectReader::ToOptionalText("serializedEnabledAccessibilityFontFamilies", item).value_or(QString()));
        c.SetSerializedEnabledAccessibilityFontFamilies(names);
    });
    // Null and "" both end as no selection, the second through the setter.
    r.With("serializedSelectedAccessibilityFontFamily", [&](const Json& v) {
        c.SetSerializedSelectedAccessibilityFontFamily(
            ObjectReader::ToOptionalText("serializedSelectedAccessibilityFontFamily", v));
    });
    // The colour setters take the text as it is, so a colour must be present as a text or not at
    // all; null is an error.
    r.RequiredText("cursorIndicatorAccentColor", [&](const QString& t) { c.SetSerializedCursorIndicatorAccentColor(t); });
    r.RequiredText("standardCursorAccentColor", [&](const QString& t) { c.SetSerializedStandardCursorAccentColor(t); });
    r.RequiredText("linkCursorAccentColor", [&](const QString& t) { c.SetSerializedLinkCursorAccentColor(t); });
    r.RequiredText("globalAccentColor", [&](const QString& t) { c.SetSerializedGlobalAccentColor(t); });
    return c;
}

Json ParseStrict(const QByteArray& utf8)
{
    QByteArray text = utf8;
    // A UTF-8 byte order mark, which some text editors put at the start of a file, takes three
    // bytes and is dropped before parsing.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    try {
        // Library exceptions are turned into FormatError, so callers meet one type both for broken
        // syntax and for values of the wrong kind.
        return Json::parse(text.constBegin(), text.constEnd());
    } catch (const Json::exception& error) {  // syntax errors and numbers out of range
        throw FormatError(QStringLiteral("The settings text is not valid JSON: %1").arg(QString::fromUtf8(error.what())));
    }
}

}  // namespace

QByteArray AppConfigJsonContext::Serialize(const AppConfig& config)
{
    const std::string text = ConfigToJson(config).dump(2, ' ', false, Json::error_handler_t::replace);
    return QByteArray::fromStdString(text);
}

AppConfig AppConfigJsonContext::Deserialize(const QByteArray& utf8)
{
    return ConfigFromJson(ParseStrict(utf8));
}

std::optional<DataPathJson> AppConfigJsonContext::DeserializeDataPath(const QByteArray& utf8)
{
    const Json json = ParseStrict(utf8);
    // A bare null gives no record. An empty object does give one, with its path left as the type
    // initialises it, and any other kind of value throws in the reader's constructor.
    if (json.is_null())
        return std::nullopt;
    ObjectReader reader(json, "the data-folder record");
    DataPathJson record;
    reader.OptionalText("dataPath", record.DataPath);
    return record;
}

}  // namespace qzo
