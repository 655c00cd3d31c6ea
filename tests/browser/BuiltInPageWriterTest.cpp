/*
 * The built-in start, help and error pages are written into temporary folders, then read back and
 * compared with what each language must show. An AppConfig supplies the language and the shortcut
 * bindings, Write returns the path of the finished file, and the checks look at its bytes or
 * decoded text. One parameterised test runs over a table of pages, and the same table feeds an
 * optional run of an external HTML checker. The remaining tests cover escaping, shortcut cards and
 * a missing resource.
 */
#include "browser/pages/BuiltInPageWriter.h"
#include "core/AppConfig.h"
#include "core/assets/AppAssets.h"
#include "core/languages/LanguageUtilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

using Page = BuiltInPageWriter::Page;

// EXPECT is used because ASSERT works only in functions returning void. If the file cannot be
// opened, the failure is recorded and an empty array goes back to the caller.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Decoding is kept apart from reading, since the byte-order mark has to be looked for in the raw
// bytes.
QString ReadAll(const QString& path)
{
    return QString::fromUtf8(ReadBytes(path));
}

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

// The rows are filled by position, so the order of the fields matters. The title and heading are
// UTF-8 text, and the two letters after the underscore in FileName double as the expected language
// code.
struct PageCase
{
    Page Kind;
    SupportedLanguages Language;
    const char* FileName;
    const char* Title;
    const char* Heading;
};

// Adding a row is enough to have a new page checked by both the content test and the HTML checker.
const PageCase kPageCases[] = {
    {Page::Start, SupportedLanguages::En, "start_en.html", "Qzo Lexora", "Make every page easier to read."},
    {Page::Start, SupportedLanguages::De, "start_de.html", "Qzo Lexora", "Machen Sie jede Seite leichter lesbar."},
    {Page::Start, SupportedLanguages::Nl, "start_nl.html", "Qzo Lexora", "Maak elke pagina makkelijker leesbaar."},
    {Page::Manual, SupportedLanguages::En, "manual_en.html", "Qzo Lexora Help", "Help for lexora browsing."},
    {Page::Manual, SupportedLanguages::De, "manual_de.html", "Qzo Lexora Hilfe", "Hilfe für lesbares Browsing."},
    {Page::Manual, SupportedLanguages::Nl, "manual_nl.html", "Qzo Lexora Help", "Help voor leesbaar browsen."},
    {Page::Invalid, SupportedLanguages::En, "invalid_en.html", "Error page", "The requested page could not be opened."},
    {Page::Invalid, SupportedLanguages::De, "invalid_de.html", "Fehlerseite", "Die angeforderte Seite konnte nicht geöffnet werden."},
    {Page::Invalid, SupportedLanguages::Nl, "invalid_nl.html", "Foutpagina", "De opgevraagde pagina kon niet worden geopend."},
};

class BuiltInPageWriterPages : public ::testing::TestWithParam<PageCase>
{
};

// GoogleTest accepts only letters, digits and underscores in these names, so the five characters
// of ".html" are cut off: "start_en.html" becomes "start_en".
std::string PageCaseName(const ::testing::TestParamInfo<PageCase>& info)
{
    return QString::fromLatin1(info.param.FileName).chopped(5).toStdString();
}

} // namespace

TEST_P(BuiltInPageWriterPages, WritesThePageOfTheLanguageWithItsContent)
{
    const PageCase& page = GetParam();
    QTemporaryDir data;
    AppConfig config;
    config.SelectedLanguage = page.Language;
    // The language comes from the configuration and only the kind of page is passed in, so the
    // returned file name shows that both were taken into account.
    const std::optional<QString> path = BuiltInPageWriter::Write(page.Kind, config, data.path());
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(QFileInfo(*path).fileName(), QString::fromLatin1(page.FileName));
    const QByteArray bytes = ReadBytes(*path);
    const QString text = QString::fromUtf8(bytes);
    // The code is cut out of the file name: in "manual_de.html" the underscore is at index 6, so
    // two characters from index 7 give "de".
    const QString lang = QString::fromLatin1(page.FileName).mid(QString::fromLatin1(page.FileName).indexOf('_') + 1, 2);
    EXPECT_TRUE(text.contains(QStringLiteral("<html lang=\"%1\">").arg(lang)));
    EXPECT_TRUE(text.contains(QStringLiteral("<title>%1</title>").arg(QString::fromUtf8(page.Title))));
    // The search starts at ">" because the heading tag may carry attributes before it.
    EXPECT_TRUE(text.contains(QStringLiteral(">") + QString::fromUtf8(page.Heading) + QStringLiteral("</h1>")));
    // Any "{{" left over would be a placeholder that was never filled.
    EXPECT_FALSE(text.contains(QStringLiteral("{{")));

    if (page.Kind == Page::Invalid) {
        // The error page is the resource, byte for byte, byte-order mark included.
        QFile resource(BuiltInPageWriter::ResourcePath(QString::fromLatin1(page.FileName)));
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
        EXPECT_EQ(bytes, resource.readAll());
        EXPECT_TRUE(bytes.startsWith(kByteOrderMark));
        EXPECT_TRUE(text.contains(QStringLiteral("#E53935")));
        // The error page is copied without being filled in, so the checks for logo, colours and
        // cards below do not apply to it.
        return;
    }

    // Pages with filled placeholders are written without the mark, unlike the error page.
    EXPECT_FALSE(bytes.startsWith(kByteOrderMark));
    const QString logoName = page.Kind == Page::Start ? QStringLiteral("start_logo.png") : QStringLiteral("manual_logo.png");
    const QString logo = QDir(data.path()).filePath(logoName);
    // Registration comes before LogoPath is opened, so this check does not depend on Write having
    // done it.
    AppAssets::EnsureRegistered();
    QFile asset(AppAssets::LogoPath);
    ASSERT_TRUE(asset.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadBytes(logo), asset.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<img src=\"%1\"").arg(QUrl::fromLocalFile(logo).toString())));
    for (const char* property : {"--accent: #55A012", "--muted: #4f594f", "--panel: rgba(255, 255, 255, 0.88)", "--accent-soft:"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(property))) << property;
    // The closing quote is part of the searched text, so only elements with exactly these classes
    // are counted.
    EXPECT_EQ(text.count(QStringLiteral("class=\"card mode-card\"")), 3);
    EXPECT_EQ(text.count(QStringLiteral("class=\"card feature-card\"")), 4);
    EXPECT_EQ(text.count(QStringLiteral("class=\"closing-strip\"")), 1);
    if (page.Kind == Page::Start) {
        EXPECT_TRUE(text.contains(QStringLiteral("id=\"startAddressButton\" class=\"pill\"")));
        EXPECT_TRUE(text.contains(QStringLiteral("QZO_START_FOCUS_ADDRESS")));
        EXPECT_TRUE(text.contains(QStringLiteral("class=\"address-cue\" aria-hidden=\"true\"")));
        EXPECT_TRUE(text.contains(QStringLiteral("2100ms")));
    } else {
        // The first card must follow the opening tag of the grid directly, which shows that the
        // default bindings were filled in.
        EXPECT_TRUE(text.contains(QStringLiteral("class=\"shortcut-grid\" role=\"group\" aria-labelledby=\"shortcutsTitle\"><article class=\"shortcut-card\">")));
    }
}

INSTANTIATE_TEST_SUITE_P(AllPages, BuiltInPageWriterPages, ::testing::ValuesIn(kPageCases), PageCaseName);

TEST(BuiltInPageWriter, WritesThePageOfTheUiLanguageWithItsPlaceholdersFilled)
{
    QTemporaryDir data;
    AppConfig config;
    config.SelectedLanguage = SupportedLanguages::De;
    // The folder "new" does not exist yet, so Write has to create it before it can store the page.
    const QString start = BuiltInPageWriter::Write(Page::Start, config, data.filePath(QStringLiteral("new"))).value();
    EXPECT_TRUE(start.endsWith(QStringLiteral("/new/start_de.html")));
    const QString text = ReadAll(start);
    EXPECT_TRUE(text.contains(QStringLiteral("lang=\"de\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("QZO_START_FOCUS_ADDRESS")));
    EXPECT_TRUE(text.contains(QStringLiteral("startAddressButton")));
    EXPECT_FALSE(text.contains(QStringLiteral("{{LOGO_SOURCE}}")));
    EXPECT_TRUE(text.contains(QStringLiteral("start_logo.png")));
    // The German start page spells umlauts with two letters; the German help page does not.
    EXPECT_TRUE(text.contains(QStringLiteral("Oeffnen Sie eine Webseite")));
    EXPECT_TRUE(text.contains(QStringLiteral("Gebaut fuer lesbares Browsing")));
    EXPECT_FALSE(text.contains(QStringLiteral("ü")));
    EXPECT_TRUE(ReadAll(BuiltInPageWriter::Write(Page::Manual, config, data.path()).value())
                    .contains(QStringLiteral("Was Sie anpassen können")));

    // Without a selected language the English page is written.
    config.SelectedLanguage.reset();
    EXPECT_TRUE(BuiltInPageWriter::Write(Page::Invalid, config, data.path())->endsWith(QStringLiteral("/invalid_en.html")));
}

TEST(BuiltInPageWriter, LogoAddressInADataFolderWithSpacesAndAmpersandsStaysOneSoundAttribute)
{
    QTemporaryDir data;
    // The name combines characters that are special in a URL with one that is special in HTML.
    const QString folder = data.filePath(QStringLiteral("my \"data\" & more"));
    const QString text = ReadAll(BuiltInPageWriter::Write(Page::Start, AppConfig(), folder).value());
    // Two encodings are needed in turn: the URL turns spaces into %20 and quotes into %22 but
    // keeps "&", which the HTML step then writes as "&amp;". With only one of them, a quote could
    // end the attribute early or the ampersand could be read as an entity.
    EXPECT_TRUE(text.contains(QStringLiteral("/my%20%22data%22%20&amp;%20more/start_logo.png\" alt=")));
    // On disk the folder keeps its real name; the encoding belongs to the page alone.
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("start_logo.png"))));
}

TEST(BuiltInPageWriter, HelpPageListsTheBoundShortcutsEncoded)
{
    QTemporaryDir data;
    AppConfig config;
    config.EnsureDefaultShortcuts();
    // All keys are cleared so that the one binding set below is the only one that can produce a
    // card.
    for (AppShortcutBinding& binding : config.ShortcutBindings)
        binding.Key.clear();
    config.ShortcutBindings.first().Key = QStringLiteral("C");
    config.ShortcutBindings.first().Alt = true;
    const QString text = ReadAll(BuiltInPageWriter::Write(Page::Manual, config, data.path()).value());
    EXPECT_FALSE(text.contains(QStringLiteral("{{SHORTCUT_CARDS}}")));
    // A binding without a key gets no card.
    EXPECT_EQ(text.count(QStringLiteral("<article class=\"shortcut-card\">")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("<span class=\"shortcut-key\">Alt + C</span>")));

    // Rebound: the next opening shows the new binding; a key text that looks like markup is encoded.
    config.ShortcutBindings.first().Key = QStringLiteral("<b>&");
    // Write builds the page afresh on each call and replaces the earlier file, so a changed
    // binding cannot leave the old text behind.
    const QString rebound = ReadAll(BuiltInPageWriter::Write(Page::Manual, config, data.path()).value());
    EXPECT_TRUE(rebound.contains(QStringLiteral("<span class=\"shortcut-key\">Alt + &lt;b&gt;&amp;</span>")));
    EXPECT_FALSE(rebound.contains(QStringLiteral("Alt + C<")));

    for (AppShortcutBinding& binding : config.ShortcutBindings)
        binding.Key.clear();
    // With no key bound, the result is an empty string and not an empty wrapper element.
    EXPECT_TRUE(BuiltInPageWriter::BuildShortcutCards(config).isEmpty());
}

// Each card shows its own binding: the keypad's plus (application zoom) is not the main plus key
// (lens zoom), though both are read as "+".
TEST(BuiltInPageWriter, HelpPageTellsEveryDefaultBindingApart)
{
    AppConfig config;
    // EnsureDefaultShortcuts is not called here, so the cards must show the default bindings even
    // for an untouched configuration.
    const QString cards = BuiltInPageWriter::BuildShortcutCards(config);
    const auto card = [](const char* key, const char* id) {
        // Key and title are matched as one piece of markup, so a right key beside the wrong title
        // fails. Passing both to a single arg call replaces them in one pass.
        return QStringLiteral("<span class=\"shortcut-key\">%1</span><span class=\"shortcut-title\">%2</span>")
            .arg(QString::fromUtf8(key), LanguageUtilities::GetTranslation(QString::fromUtf8(id)));
    };
    EXPECT_TRUE(cards.contains(card("Alt + Num +", "ShortcutAppZoomIn"))) << cards.toStdString();
    EXPECT_TRUE(cards.contains(card("Alt + +", "ShortcutContextZoomIn")));
    EXPECT_TRUE(cards.contains(card("Alt + Num -", "ShortcutAppZoomOut")));
    EXPECT_TRUE(cards.contains(card("Alt + -", "ShortcutContextZoomOut")));
    EXPECT_TRUE(cards.contains(card("Ctrl + +", "ShortcutZoomIn")));
    // No two cards print the same keys.
    static const QRegularExpression keyText(QStringLiteral("<span class=\"shortcut-key\">([^<]*)</span>"));
    QStringList keys;
    for (const QRegularExpressionMatch& match : keyText.globalMatch(cards))
        keys.append(match.captured(1));
    // The count before removing duplicates shows that the pattern found every card; the same count
    // afterwards shows that no key text occurs twice. A new default shortcut changes both numbers.
    EXPECT_EQ(keys.size(), 28);
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), 28);
}

TEST(BuiltInPageWriter, APageWithoutResourceRemovesTheOldFileAndWritesNothing)
{
    QTemporaryDir data;
    // The planted file has a lower-case name while the request says "Start_XX", so its removal
    // also shows that the name is lowered before use.
    const QString old = QDir(data.path()).filePath(QStringLiteral("start_xx.html"));
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    // Removing the old file matters because a stale page would otherwise look like a successful
    // write.
    EXPECT_FALSE(BuiltInPageWriter::WritePageFromResource(QStringLiteral("Start_XX"), data.path()).has_value());
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_FALSE(BuiltInPageWriter::WriteEmbeddedResourceToFile(QStringLiteral(":/qzo/pages/none.html"), old));
}

// Set QZO_VNU_JAR to the path of the Nu HTML checker's vnu.jar to validate the nine pages.
TEST(BuiltInPageWriter, EveryPageIsValidHtml)
{
    // The check needs Java and an external program, so it is skipped unless the variable names
    // one.
    const QString validator = qEnvironmentVariable("QZO_VNU_JAR");
    if (validator.isEmpty())
        GTEST_SKIP() << "QZO_VNU_JAR is not set";
    QTemporaryDir data;
    QStringList paths;
    // All pages go into one folder without overwriting each other, as kind and language are both
    // part of the file name.
    for (const PageCase& page : kPageCases) {
        AppConfig config;
        config.SelectedLanguage = page.Language;
        paths.append(BuiltInPageWriter::Write(page.Kind, config, data.path()).value());
    }
    QProcess process;
    // One process checks all the pages together, which avoids starting Java for each.
    process.start(QStringLiteral("java"), QStringList{QStringLiteral("-jar"), validator, QStringLiteral("--errors-only")} + paths);
    // The limit is two minutes, given in milliseconds; the exit code means something only once the
    // process has ended.
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}
