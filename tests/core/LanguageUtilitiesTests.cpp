/*
 * Tests the translation tables and the lookup that reads them. LoadLanguage replaces one current
 * table shared by the whole process, and GetTranslation answers from it, or with the key itself
 * when the key is missing. Because that table outlives each test, the tests load the language they
 * need first. GetTranslationsForLanguage returns a separate table, which lets the three languages
 * be compared without touching the current one. The last test swaps tables while other threads
 * look texts up.
 */
#include "core/languages/LanguageUtilities.h"

#include <QRegularExpression>
#include <QSet>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace qzo;

namespace {

// Returns a set, so a translation may reorder or repeat its placeholders: "{0} of {1}" and "{1}:
// {0}" count as equal, while dropping {1} does not.
QSet<QString> Placeholders(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(\{\d+\})"));
    QSet<QString> found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        found.insert(it.next().captured());
    }
    return found;
}

} // namespace

// Runs first in this executable: nothing has loaded a table yet.
TEST(LanguageUtilitiesTest, KeysAreTheirOwnTextBeforeAnyTableIsLoaded)
{
    EXPECT_EQ(LanguageUtilities::GetTranslation(QStringLiteral("Color")), QStringLiteral("Color"));
}

TEST(LanguageUtilitiesTest, LooksTextsUpInTheCurrentTableOnly)
{
    LanguageUtilities::LoadLanguage(QStringLiteral("en"));
    // Key and text differ here, so this can only pass through the table; the two checks below show
    // that an unknown key, or one in another case, comes back as it was given.
    EXPECT_EQ(LanguageUtilities::GetTranslation(QStringLiteral("Text")), QStringLiteral("Weight"));
    EXPECT_EQ(LanguageUtilities::GetTranslation(QStringLiteral("PropertyReadModeSimplify")), QStringLiteral("Clean"));
    EXPECT_EQ(LanguageUtilities::GetTranslation(QStringLiteral("NoSuchKey")), QStringLiteral("NoSuchKey"));
    EXPECT_EQ(LanguageUtilities::GetTranslation(QStringLiteral("text")), QStringLiteral("text"));
    // German lacks this key; no fallback to English or Dutch.
    LanguageUtilities::LoadLanguage(QStringLiteral("de"));
    EXPECT_EQ(LanguageUtilities::GetTranslation(QStringLiteral("TextSize")), QStringLiteral("TextSize"));
    // Shows that the German table really is loaded, so the miss above comes from the key and not
    // from an empty table.
    EXPECT_EQ(LanguageUtilities::GetTranslation(QStringLiteral("TrayExit")), QStringLiteral("Beenden"));
}

TEST(LanguageUtilitiesTest, LanguageIdsAreNormalised)
{
    // Blanks around the id and its case are ignored, but a region is not stripped: "nl-NL" is no
    // known id and ends up as English, just like "fr" or no id at all.
    const struct
    {
        QString id;
        QString expected;
        QString trayOpen;
    } cases[] = {
        {QStringLiteral("  NL "), QStringLiteral("nl"), QStringLiteral("Openen")},
        {QStringLiteral("De"), QStringLiteral("de"), QStringLiteral("Öffnen")},
        {QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("Open")},
        {QStringLiteral("nl-NL"), QStringLiteral("en"), QStringLiteral("Open")},
        {QString(), QStringLiteral("en"), QStringLiteral("Open")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageUtilities::NormalizeLanguageIdentifier(c.id), c.expected) << c.id.toStdString();
        // Gets the raw id, not the normalised one, to show that LoadLanguage normalises by itself.
        LanguageUtilities::LoadLanguage(c.id);
        EXPECT_EQ(LanguageUtilities::GetTranslation(QStringLiteral("TrayOpen")), c.trayOpen) << c.id.toStdString();
    }
    EXPECT_EQ(LanguageUtilities::BuildLanguageUri(QStringLiteral("nl")), QStringLiteral(":/Languages/nl.json"));
}

TEST(LanguageUtilitiesTest, TablesForALanguageAreFreshAndLeaveTheCurrentTableAlone)
{
    LanguageUtilities::LoadLanguage(QStringLiteral("nl"));
    const TextTable german = LanguageUtilities::GetTranslationsForLanguage(QStringLiteral("de"));
    EXPECT_FALSE(german.contains(QStringLiteral("TextSize")));
    EXPECT_FALSE(german.contains(QStringLiteral("ViewSize")));
    EXPECT_EQ(german.value(QStringLiteral("LexoraPdfPageLabel")), QStringLiteral("Seite {0}"));
    // Still the Dutch text, so fetching the German table did not replace the current one.
    EXPECT_EQ(LanguageUtilities::GetTranslation(QStringLiteral("ScalingIncrease")), QStringLiteral("Vergroten"));
    // An unknown language gives the English table here too. The value call would return an empty
    // string if the key were absent.
    EXPECT_EQ(LanguageUtilities::GetTranslationsForLanguage(QStringLiteral("xx")).value(QStringLiteral("Color")),
              QStringLiteral("Color"));
}

TEST(LanguageUtilitiesTest, TheThreeTablesAgreeOnKeysAndPlaceholders)
{
    const TextTable en = LanguageUtilities::GetTranslationsForLanguage(QStringLiteral("en"));
    const TextTable nl = LanguageUtilities::GetTranslationsForLanguage(QStringLiteral("nl"));
    const TextTable de = LanguageUtilities::GetTranslationsForLanguage(QStringLiteral("de"));
    // Without a lower bound, tables that failed to load would be empty, and the loop below would
    // pass without checking anything.
    ASSERT_GT(en.size(), 200);

    // The few keys that only some languages carry.
    const QSet<QString> notInGerman{QStringLiteral("TextSize"), QStringLiteral("ViewSize")};
    const QSet<QString> germanOnly{QStringLiteral("Scaling")};
    for (auto it = en.cbegin(); it != en.cend(); ++it) {
        const QString& key = it.key();
        EXPECT_FALSE(it.value().trimmed().isEmpty()) << key.toStdString();
        ASSERT_TRUE(nl.contains(key)) << "nl lacks " << key.toStdString();
        EXPECT_EQ(Placeholders(nl.value(key)), Placeholders(it.value())) << "nl " << key.toStdString();
        if (notInGerman.contains(key)) {
            EXPECT_FALSE(de.contains(key)) << key.toStdString();
            // The key is rightly absent from German, so the German checks below must be skipped
            // for it.
            continue;
        }
        ASSERT_TRUE(de.contains(key)) << "de lacks " << key.toStdString();
        EXPECT_EQ(Placeholders(de.value(key)), Placeholders(it.value())) << "de " << key.toStdString();
    }
    // The loop proved that Dutch holds every English key; an equal count then rules out any extra
    // Dutch key.
    EXPECT_EQ(nl.size(), en.size());
    // German lacks two English keys and has room for one of its own, so it must be exactly one
    // smaller than English. Update the two sets above when a key is added to or left out of German
    // alone.
    EXPECT_EQ(de.size(), en.size() - notInGerman.size() + germanOnly.size());
}

TEST(LanguageUtilitiesTest, LookupsRunWhileTablesAreReplaced)
{
    // Has to come before the readers start: with no table loaded, a lookup returns "TrayExit"
    // itself, which would be counted as wrong.
    LanguageUtilities::LoadLanguage(QStringLiteral("en"));
    std::atomic<bool> stop = false;
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                const QString text = LanguageUtilities::GetTranslation(QStringLiteral("TrayExit"));
                // Any of the three languages is right, since a swap can happen at any moment.
                // Anything else, such as the bare key, means a reader saw a table that was missing
                // or half filled.
                if (text != u"Exit" && text != u"Sluiten" && text != u"Beenden") {
                    ++wrong;
                }
            }
        });
    }
    const QString ids[] = {QStringLiteral("en"), QStringLiteral("nl"), QStringLiteral("de")};
    // Goes through the three languages four times, so each load replaces a table of another
    // language.
    for (int i = 0; i < 12; ++i) {
        LanguageUtilities::LoadLanguage(ids[i % 3]);
    }
    stop = true;
    // The readers use stop and wrong by reference, so they must end before those go out of scope.
    // Destroying a thread that was not joined would also terminate the process.
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(wrong, 0);
}
