#include "browser/pages/BuiltInPageWriter.h"
#include "core/AppConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

QString ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

TEST(BuiltInPageWriter, WritesThePageOfTheUiLanguageWithItsPlaceholdersFilled)
{
    QTemporaryDir data;
    AppConfig config;
    config.SelectedLanguage = SupportedLanguages::De;
    const QString start = BuiltInPageWriter::Write(BuiltInPageWriter::Page::Start, config, data.filePath(QStringLiteral("new")));
    EXPECT_TRUE(start.endsWith(QStringLiteral("/new/start_de.html")));
    const QString text = ReadAll(start);
    EXPECT_TRUE(text.contains(QStringLiteral("lang=\"de\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("QZO_START_FOCUS_ADDRESS")));
    EXPECT_TRUE(text.contains(QStringLiteral("startAddressButton")));
    EXPECT_FALSE(text.contains(QStringLiteral("{{LOGO_SOURCE}}")));
    EXPECT_TRUE(text.contains(QStringLiteral("start_logo.png")));

    config.SelectedLanguage.reset();
    EXPECT_TRUE(BuiltInPageWriter::Write(BuiltInPageWriter::Page::Invalid, config, data.path()).endsWith(QStringLiteral("/invalid_en.html")));
}

TEST(BuiltInPageWriter, HelpPageListsTheBoundShortcutsEncoded)
{
    QTemporaryDir data;
    AppConfig config;
    config.EnsureDefaultShortcuts();
    for (AppShortcutBinding& binding : config.ShortcutBindings)
        binding.Key.clear();
    config.ShortcutBindings.first().Key = QStringLiteral("C");
    config.ShortcutBindings.first().Alt = true;
    const QString text = ReadAll(BuiltInPageWriter::Write(BuiltInPageWriter::Page::Manual, config, data.path()));
    EXPECT_FALSE(text.contains(QStringLiteral("{{SHORTCUT_CARDS}}")));
    EXPECT_EQ(text.count(QStringLiteral("<article class=\"shortcut-card\">")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("<span class=\"shortcut-key\">Alt + C</span>")));

    for (AppShortcutBinding& binding : config.ShortcutBindings)
        binding.Key.clear();
    EXPECT_TRUE(BuiltInPageWriter::BuildShortcutCards(config).isEmpty());
}
