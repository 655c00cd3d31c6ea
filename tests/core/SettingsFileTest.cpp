/*
 * Tests how an AppConfig is turned into JSON text, read back, and kept on disk. The first tests
 * work on text alone through AppConfigJsonContext: exact output, round trips, tolerant reading of
 * partial input and rejection of broken input. The last two use AppConfigFile in a temporary
 * folder, covering whole-file replacement and the moving aside of a file that can't be read. Small
 * helpers read and write raw bytes, so the file contents are checked independently of the code
 * under test.
 */
#include "core/AppConfigFile.h"
#include "core/AppConfigJsonContext.h"
#include "core/FileSystemError.h"
#include "core/FormatError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

// The folder comes from QZO_TEST_SOURCE_DIR, which must be set when the tests run. A fixture that
// can't be opened is reported by name and yields an empty array, since a fatal assertion can't be
// used in a function that returns a value.
QByteArray Fixture(const char* name)
{
    QFile file(qEnvironmentVariable("QZO_TEST_SOURCE_DIR") + QStringLiteral("/fixtures/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& content)
{
    // Opening with WriteOnly empties an existing file. The data is flushed and the file closed
    // when this object goes out of scope, so callers can read the path straight after the call.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// A record with every kind of value away from its default.
AppConfig FilledRecord()
{
    AppConfig c;
    // A new record has no schemes, so both lists must be filled before the indexed writes below;
    // otherwise CustomColorSchemes[3] would be out of range.
    c.EnsureDefaultSchemes();
    c.EnsureDefaultShortcuts();
    c.SelectedLanguage = SupportedLanguages::De;
    c.EnabledAccessibilityWeights = QList<ViewerWeights>{ViewerWeights::Bold, ViewerWeights::Bioniq};
    c.EnabledAccessibilityReadModes = QList<ReadModes>{};
    c.SelectedSchemeName = QStringLiteral("3");
    // The alpha of 0x80 makes this a colour without a name, so it is written as #80123456, while
    // the opaque blue set below is written as Blue.
    c.CustomColorSchemes[0].Foreground = Color::FromArgb(0x80123456);
    c.CustomColorSchemes[3].ColorRangeMappings[0].Tolerance = 12.25;
    c.CustomColorSchemes[3].ColorRangeMappings[0].TargetProperty = ColorRangeTarget::All;
    c.UseApplicationCursor = true;
    c.LinkCursorScale = 2.75;
    c.GlobalAccentColor = Color::FromArgb(0xFF0000FF);
    // The empty name in the middle must survive the round trip as an entry of its own.
    c.EnabledAccessibilityFontFamilies = QStringList({"Arial", "", "Comic Sans MS"});
    c.SelectedAccessibilityFontFamily = QStringLiteral("Verdana");
    c.SelectedAccessibilityWeight = ViewerWeights::Bold;
    c.SingleWordReadingSpeedLevel = 14;
    c.SingleLineReadingSpeedFactor = 0.1;
    c.ZoomFactor = 2;
    c.SearchEngine = SearchEngines::Yahoo;
    c.StartupPage = StartupPageKind::CustomUrl;
    // Holds a non-ASCII letter and quotes, to exercise both UTF-8 output and JSON escaping.
    c.StartupCustomUrl = QStringLiteral("https://example.org/ä?q=\"x\"");
    c.LastVisitedUrl = QStringLiteral("file:///tmp/a b.html");
    c.ShortcutBindings[0].Key = QStringLiteral("F2");
    c.ShortcutBindings[0].Shift = true;
    c.Screen = 2;
    c.IsFullscreen = true;
    c.PrefWindowTop = -10.5;
    c.PrefWindowWidth = 1280;
    return c;
}

}  // namespace

TEST(SettingsFileTest, DefaultRecordIsWrittenExactlyAndReadsBackEqual)
{
    // The text must equal the fixture byte for byte, so a change to a default, the property order
    // or the spacing needs a new fixture. Both sides become std::string so that a failure prints
    // readable text.
    const QByteArray written = AppConfigJsonContext::Serialize(AppConfig());
    EXPECT_EQ(written.toStdString(), Fixture("default-settings.json").toStdString());
    EXPECT_FALSE(written.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(AppConfigJsonContext::Deserialize(written), AppConfig());
}

TEST(SettingsFileTest, FilledRecordRoundTrips)
{
    const AppConfig filled = FilledRecord();
    const QByteArray text = AppConfigJsonContext::Serialize(filled);
    EXPECT_EQ(AppConfigJsonContext::Deserialize(text), filled);
    // A round trip alone would pass with any format that reads back equal, so these lines pin the
    // written form: whole doubles without a decimal point (2, 1280) and 0.1 without extra digits.
    EXPECT_TRUE(text.contains("\"foreground\": \"#80123456\""));
    EXPECT_TRUE(text.contains("\"foreground\": \"White\""));  // scheme "2"
    EXPECT_TRUE(text.contains("\"zoomFactor\": 2,"));
    EXPECT_TRUE(text.contains("\"prefWindowWidth\": 1280,"));
    EXPECT_TRUE(text.contains("\"singleLineReadingSpeedFactor\": 0.1,"));
    EXPECT_TRUE(text.contains("\"globalAccentColor\": \"Blue\""));
    EXPECT_TRUE(text.contains("https://example.org/ä?q=\\\"x\\\"")) << "UTF-8 text, JSON escapes";
}

TEST(SettingsFileTest, PartialFileKeepsDefaultsAndSkipsUnknownAndWrongCaseKeys)
{
    const AppConfig onlyZoom = AppConfigJsonContext::Deserialize(R"({"zoomFactor": 2})");
    AppConfig expected;
    expected.ZoomFactor = 2;
    EXPECT_EQ(onlyZoom, expected);
    EXPECT_TRUE(onlyZoom.CustomColorSchemes.isEmpty());

    // The byte order mark sits in an ordinary literal because escapes aren't processed inside a
    // raw string. Reading must skip it.
    const AppConfig mixed = AppConfigJsonContext::Deserialize(
        "\xEF\xBB\xBF"
        R"({"SelectedSchemeName": "2", "selectedSchemeName": null, "ZoomFactor": 3, "somethingNew": {"a": [1]},
            "isBrowser": false, "customColorSchemes": [{"name": "Mine"}],
            "shortcutBindings": [{"id": "Color"}], "serializedEnabledAccessibilityFontFamilies": ["A","B","C","D","E"],
            "searchEngine": 42})");
    // The null under the exact key wins; the "2" under the capitalised key is ignored. ZoomFactor
    // is skipped likewise, so the zoom stays at its default of 1.5 and not 3.
    EXPECT_FALSE(mixed.SelectedSchemeName.has_value());
    EXPECT_EQ(mixed.ZoomFactor, 1.5);
    EXPECT_FALSE(mixed.IsBrowser);
    ASSERT_EQ(mixed.CustomColorSchemes.size(), 1);
    EXPECT_EQ(mixed.CustomColorSchemes[0].Name, QStringLiteral("Mine"));
    // Colours missing from a scheme read as ARGB 0, while a missing IsEnabled still reads as true.
    EXPECT_EQ(mixed.CustomColorSchemes[0].Foreground.ToArgb(), 0u);
    EXPECT_EQ(mixed.CustomColorSchemes[0].Background.ToArgb(), 0u);
    EXPECT_TRUE(mixed.CustomColorSchemes[0].IsEnabled);
    ASSERT_EQ(mixed.ShortcutBindings.size(), 1);
    EXPECT_EQ(mixed.ShortcutBindings[0].Id, QStringLiteral("Color"));
    EXPECT_TRUE(mixed.ShortcutBindings[0].Key.isEmpty());
    // Five names go in and only the first three are kept.
    EXPECT_EQ(mixed.EnabledAccessibilityFontFamilies, QStringList({"A", "B", "C"}));
    // A number that matches no known engine is kept as it is, not rejected.
    EXPECT_EQ(int(mixed.SearchEngine), 42);

    // An empty mapping object equals a default one. Colour names, unlike property keys, are
    // matched without regard to case.
    const AppConfig rule = AppConfigJsonContext::Deserialize(
        R"({"customColorSchemes": [{"kind": 1, "colorRangeMappings": [{}], "foreground": "white"}]})");
    EXPECT_EQ(rule.CustomColorSchemes[0].ColorRangeMappings[0], ColorRangeMapping());
    EXPECT_EQ(rule.CustomColorSchemes[0].Foreground.ToArgb(), 0xFFFFFFFFu);
}

TEST(SettingsFileTest, BrokenTextsAreFormatErrors)
{
    // Covers bad syntax (trailing comma, comment, second root value), a root that is no object,
    // values of the wrong type, and numbers out of range: 3000000000 doesn't fit a 32-bit int, and
    // 1e400 doesn't fit a double.
    for (const char* text : {
             "", "{", "{\"zoomFactor\": 2,}", "// note\n{}", "null", "[]", "{\"zoomFactor\": \"2\"}",
             "{\"screen\": 1.5}", "{\"screen\": 3000000000}", "{\"isBrowser\": 1}",
             "{\"globalAccentColor\": \"notacolor\"}", "{\"globalAccentColor\": null}",
             "{\"customColorSchemes\": [{\"background\": \"#12\"}]}", "{\"customColorSchemes\": [null]}",
             "{\"shortcutBindings\": {}}", "{\"enabledAccessibilityWeights\": [\"Bold\"]}", "{} {}",
             "{\"zoomFactor\": 1e400}", "{\"screen\": 99999999999999999999999}"}) {
        EXPECT_THROW(AppConfigJsonContext::Deserialize(text), FormatError) << text;
    }
    try {
        AppConfigJsonContext::Deserialize(R"({"linkCursorAccentColor": "bluish"})");
    } catch (const FormatError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Invalid color string: 'bluish'."));
    }
}

TEST(SettingsFileTest, WriteReplacesTheFileWholeAndNeedsTheFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.json"));
    // The old file is far longer than the new text, so an overwrite without truncation would leave
    // a tail of x and fail the comparison below.
    WriteFile(path, QByteArray(100000, 'x'));
    AppConfig config;
    config.ZoomFactor = 4;
    AppConfigFile::Write(config, path);
    EXPECT_EQ(ReadFile(path), AppConfigJsonContext::Serialize(config));
    EXPECT_EQ(AppConfigFile::Read(path), config);
    // The settings file must be the only one left, so a temporary file used for writing may not
    // stay behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"settings.json"}));

    EXPECT_THROW(AppConfigFile::Write(config, dir.filePath(QStringLiteral("missing/settings.json"))), FileSystemError);
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("missing"))).exists());
}

TEST(SettingsFileTest, ReadOrSetAsideKeepsABrokenFileAsADatedCopy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.json"));
    EXPECT_FALSE(AppConfigFile::ReadOrSetAside(path).has_value());  // no file: defaults, nothing moved

    AppConfig saved;
    saved.ZoomFactor = 3;
    AppConfigFile::Write(saved, path);
    EXPECT_EQ(AppConfigFile::ReadOrSetAside(path), saved);

    // A fixed time makes the name of the copy predictable.
    const QDateTime now(QDate(2026, 12, 16), QTime(21, 45, 7), Qt::UTC);
    const QByteArray truncated = AppConfigJsonContext::Serialize(saved).left(300);
    // Both rounds use the same second. The first copy takes the plain dated name, so the second
    // must get -2 and leave the first in place.
    for (const QString expectedCopy : {QStringLiteral("settings.broken-20261216-214507.json"),
                                       QStringLiteral("settings.broken-20261216-214507-2.json")}) {
        WriteFile(path, truncated);
        QString setAside;
        EXPECT_FALSE(AppConfigFile::ReadOrSetAside(path, &setAside, now).has_value());
        EXPECT_EQ(setAside, dir.filePath(expectedCopy));
        EXPECT_EQ(ReadFile(setAside), truncated);
        // The broken file is moved, not copied, which frees the path for new settings.
        EXPECT_FALSE(QFile::exists(path));
    }

    // This is valid JSON with a bad colour, so it shows that a value error sets the file aside
    // just as a syntax error does. It is the third copy in the same second, hence -3.
    WriteFile(path, R"({"globalAccentColor": "nope"})");
    QString setAside;
    EXPECT_FALSE(AppConfigFile::ReadOrSetAside(path, &setAside, now).has_value());
    EXPECT_TRUE(setAside.endsWith(QStringLiteral("-3.json")));
}
