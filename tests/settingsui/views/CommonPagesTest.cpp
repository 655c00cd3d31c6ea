/*
 * Drives the real settings panel through its common pages and checks what ends up in the config,
 * on the cards and in the reports to the window. The fixture hosts the panel in a fake main window
 * and hands it a dialog backend with preset answers, a small icon catalogue and a favicon source
 * that answers at once. A test fills the config, lets OpenPage start the panel and click through
 * from the overview, then works the cards and settles before reading results. The callback mock is
 * strict, so a report no test asked for is a failure, and silence is checked without further code.
 */
#include "core/AppConfig.h"
#include "core/AppShortcutCatalog.h"
#include "core/SharedDataPaths.h"
#include "core/dialogs/FakeCommonDialogBackend.h"
#include "core/dialogs/NativeCommonDialogUtilities.h"
#include "core/icons/FontAwesomeIcon.h"
#include "core/languages/LanguageUtilities.h"
#include "core/listeners/ISettingsUpdatedCallback.h"
#include "settingsui/cards/CardToggleSwitch.h"
#include "settingsui/cards/ColorSwatch.h"
#include "settingsui/cards/ColorValueButton.h"
#include "settingsui/cards/CursorAccentSettingCard.h"
#include "settingsui/cards/CursorIconSettingCard.h"
#include "settingsui/cards/ScaleSettingCard.h"
#include "settingsui/cards/ScaleSlider.h"
#include "settingsui/cards/SelectSettingCard.h"
#include "settingsui/cards/SelectSettingOption.h"
#include "settingsui/cards/SettingCardBorder.h"
#include "settingsui/cards/ShortcutButton.h"
#include "settingsui/cards/ShortcutSettingCard.h"
#include "settingsui/cards/TextSettingCard.h"
#include "settingsui/cards/ToggleSettingCard.h"
#include "settingsui/popups/CursorIconPickerWindow.h"
#include "settingsui/popups/CursorIconTile.h"
#include "settingsui/views/SettingsControl.h"
#include "support/FakeIconCatalog.h"
#include "support/FakeSettingsPanelOwner.h"
#include "support/MockSettingsUpdatedCallback.h"
#include "support/Settle.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QScrollBar>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qzo;

namespace {

using MockCallback = MockSettingsUpdatedCallback;

// Runs one round more than the shared default, for chains of posted steps where one step posts the
// next.
void Settle()
{
    test::Settle(4);
}

// Builds a future that already holds its result, so no thread or waiting is involved. An empty
// optional is still a result and stands for an address without a favicon.
QFuture<std::optional<QImage>> Finished(std::optional<QImage> image)
{
    QPromise<std::optional<QImage>> promise;
    promise.start();
    promise.addResult(std::move(image));
    // Must come before the promise is destroyed: QPromise cancels a future that was left
    // unfinished.
    promise.finish();
    return promise.future();
}

// The panel inside a main window, with stand-ins for the dialogs, the icon list and favicons.
class CommonPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        // Sends settings to a temporary directory, so that the save test does not write to the
        // user's own data.
        SharedDataPaths::SetDataDirectory(m_data.path());
        LanguageUtilities::LoadLanguage(QStringLiteral("en"));
        // Blocks until the icon list is built, so the picker finds it ready. This works because
        // the fake is not held back; a held-back one would need Release() first or this would wait
        // forever.
        m_icons.Catalog().GetFullIconOptionsAsync().waitForFinished();
        // The services hold plain pointers to fixture members, and the favicon function captures
        // the fixture, so these must outlive the panel.
        SettingsPanelServices services;
        services.Dialogs = &m_dialogs;
        services.Icons = &m_icons.Catalog();
        services.FetchFavicon = [this](const QString& address) {
            m_faviconRequests.append(address);
            // Google's address alone gets a picture, which lets the search test tell a card with a
            // favicon from one with the fallback icon.
            if (address.contains(QLatin1String("google"))) {
                QImage image(16, 16, QImage::Format_ARGB32);
                image.fill(Qt::red);
                return Finished(image);
            }
            return Finished(std::nullopt);
        };
        m_panel = new SettingsControl(&m_window, &m_window);
        m_panel->SetServices(services);
        auto* layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout makes the panel a child of the window, which then deletes it; the fixture
        // must not.
        layout->addWidget(m_panel);
        m_window.resize(1400, 700);
        m_window.show();
        m_window.activateWindow();
        // Clicks and key presses need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // Starts the panel with the current config and goes to `page` through the overview. Values a
    // page should show on opening have to be in the config before this call.
    void OpenPage(CommonSettingsSectionKind page)
    {
        m_panel->Initialize(m_config, m_callback, [this] { ++m_closed; }, 3.0, &m_window);
        Settle();
        for (QWidget* element : m_panel->ContentList()) {
            auto* card = qobject_cast<CursorIconSettingCard*>(element);
            if (card && card->CardBorder() && m_panel->CommonSection() == CommonSettingsSectionKind::Overview
                && card->Title() == PageTitle(page)) {
                card->CardBorder()->click();
                // The click can replace the page's content, so the loop ends instead of going on
                // through the old list.
                break;
            }
        }
        Settle();
        // A fatal failure here leaves this helper only; the calling test carries on.
        ASSERT_EQ(m_panel->CommonSection(), page);
    }

    // These texts must match the titles on the English overview cards, which is why SetUp loads
    // "en". Kinds not named here give "Display", so asking for the overview itself would open
    // Display and fail the final check in OpenPage.
    static QString PageTitle(CommonSettingsSectionKind page)
    {
        switch (page) {
        case CommonSettingsSectionKind::Personalization: return QStringLiteral("Personalization");
        case CommonSettingsSectionKind::Search: return QStringLiteral("Search");
        case CommonSettingsSectionKind::Cursor: return QStringLiteral("Cursor");
        case CommonSettingsSectionKind::Controls: return QStringLiteral("Controls");
        default: return QStringLiteral("Display");
        }
    }

    // Keeps the order of the page, so tests can pick a card by its position. The cast also accepts
    // classes derived from Card.
    template <typename Card>
    QList<Card*> CardsOf() const
    {
        QList<Card*> cards;
        for (QWidget* element : m_panel->ContentList()) {
            if (auto* card = qobject_cast<Card*>(element))
                cards.append(card);
        }
        return cards;
    }

    // The cards of the page after its headers and back card.
    QStringList CardKinds() const
    {
        // Labels become "header" and other elements their class name without the namespace. The
        // list starts at the top of the page, so expected lists begin with a header and the back
        // card.
        QStringList kinds;
        for (QWidget* element : m_panel->ContentList()) {
            if (qobject_cast<QLabel*>(element))
                kinds.append(QStringLiteral("header"));
            else
                kinds.append(QString::fromLatin1(element->metaObject()->className()).remove(QStringLiteral("qzo::")));
        }
        return kinds;
    }

    QTemporaryDir m_data;
    AppConfig m_config;
    ::testing::StrictMock<MockCallback> m_callback;
    // Its ColorAnswer is the colour a dialog returns; an empty one stands for cancelling. It is
    // declared before m_dialogs, which is constructed from it.
    FakeCommonDialogBackend m_backend;
    NativeCommonDialogUtilities m_dialogs{m_backend};
    FakeIconCatalog m_icons{40};
    QStringList m_faviconRequests;
    // Declared after the services and so destroyed before them, taking the panel along while the
    // dialogs and icons it points to still exist.
    FakeSettingsPanelOwner m_window;
    SettingsControl* m_panel = nullptr;
    // Counts calls of the close function handed to Initialize.
    int m_closed = 0;
};

TEST_F(CommonPagesTest, PersonalizationShowsTheCustomAddressOnlyForACustomStartPage)
{
    m_config.StartupPage = StartupPageKind::CustomUrl;
    m_config.StartupCustomUrl = QStringLiteral("https://example.org/");
    OpenPage(CommonSettingsSectionKind::Personalization);
    EXPECT_EQ(CardKinds(), (QStringList{"header", "CursorIconSettingCard", "header", "CursorAccentSettingCard",
                                        "ToggleSettingCard", "SelectSettingCard", "TextSettingCard"}));
    SelectSettingCard* startup = CardsOf<SelectSettingCard>().first();
    EXPECT_EQ(startup->SelectedLabel()->text(), "URL");
    EXPECT_EQ(startup->ResultLabel(), "options");

    // Index 1 is Help, which removes the address card from the page. No report is expected for a
    // change of start page.
    Q_EMIT startup->SelectionIndexChanged(startup, 1);
    Settle();
    EXPECT_EQ(m_config.StartupPage, StartupPageKind::Help);
    EXPECT_TRUE(CardsOf<TextSettingCard>().isEmpty());
    EXPECT_EQ(CardsOf<SelectSettingCard>().first()->SelectedLabel()->text(), "Help");

    // Fetched again because the choice changed the page and the earlier card may be gone.
    startup = CardsOf<SelectSettingCard>().first();
    Q_EMIT startup->SelectionIndexChanged(startup, 7);  // outside the list: nothing changes
    Settle();
    EXPECT_EQ(m_config.StartupPage, StartupPageKind::Help);
    Q_EMIT startup->SelectionIndexChanged(startup, 3);
    Settle();
    EXPECT_EQ(m_config.StartupPage, StartupPageKind::CustomUrl);
    ASSERT_EQ(CardsOf<TextSettingCard>().size(), 1);
    QLineEdit* box = CardsOf<TextSettingCard>().first()->ValueTextBox();
    // The address is still there after the detour through Help: choosing another start page hides
    // it but does not erase it.
    EXPECT_EQ(box->text(), "https://example.org/");

    box->setText(QStringLiteral("  https://lexora.example/home \t"));
    // Blanks and tabs at both ends are dropped while typing is stored; the text of blanks below
    // therefore stores an empty address.
    EXPECT_EQ(m_config.StartupCustomUrl, "https://lexora.example/home");
    box->setText(QStringLiteral("   "));
    EXPECT_EQ(m_config.StartupCustomUrl, "");
}

TEST_F(CommonPagesTest, AStoredStartPageOutsideTheListBecomesStart)
{
    m_config.StartupPage = static_cast<StartupPageKind>(7);
    OpenPage(CommonSettingsSectionKind::Personalization);
    // The config itself is corrected when the page opens, not just the label on the card.
    EXPECT_EQ(m_config.StartupPage, StartupPageKind::Start);
    EXPECT_EQ(CardsOf<SelectSettingCard>().first()->SelectedLabel()->text(), "Start");
}

TEST_F(CommonPagesTest, AConfirmedAccentIsStoredShownAndReportedEvenWhenUnchanged)
{
    OpenPage(CommonSettingsSectionKind::Personalization);
    CursorAccentSettingCard* accent = CardsOf<CursorAccentSettingCard>().first();
    EXPECT_EQ(accent->TitleText()->text(), "Accent");
    // The same colour is confirmed twice and both count. The cancelled dialog at the end would be
    // a third report and fail.
    EXPECT_CALL(m_callback, UpdatedAccent()).Times(2);
    m_backend.ColorAnswer = QColor(0x12, 0x34, 0x56);
    QTest::mouseClick(accent->AccentColorButton(), Qt::LeftButton);
    EXPECT_EQ(m_config.GlobalAccentColor, Color::FromArgb(0xFF123456));
    EXPECT_EQ(accent->AccentColorDisplay()->SwatchColor(), Color::FromArgb(0xFF123456));
    EXPECT_EQ(accent->PreviewIcon()->Foreground().color(), QColor(0x12, 0x34, 0x56));
    QTest::mouseClick(accent->AccentColorButton(), Qt::LeftButton);
    EXPECT_EQ(m_window.InteractionRestored, 2);

    m_backend.ColorAnswer.reset();  // cancelled: nothing stored, nothing reported
    QTest::mouseClick(accent->AccentColorButton(), Qt::LeftButton);
    EXPECT_EQ(m_config.GlobalAccentColor, Color::FromArgb(0xFF123456));
}

TEST_F(CommonPagesTest, ThePageTitleSwitchStoresAndReports)
{
    m_config.UsePageTitleAsWindowTitle = false;
    OpenPage(CommonSettingsSectionKind::Personalization);
    EXPECT_CALL(m_callback, UpdatedWindowTitle()).Times(1);
    // Clicking the card's border works the switch, so the user need not hit the switch itself.
    CardsOf<ToggleSettingCard>().first()->CardBorder()->click();
    EXPECT_TRUE(m_config.UsePageTitleAsWindowTitle);
    EXPECT_EQ(CardsOf<ToggleSettingCard>().first()->ToggleLabel()->text(), "Enabled");
}

TEST_F(CommonPagesTest, SearchStoresTheEngineSilentlyAndShowsFavicons)
{
    m_config.SearchEngine = SearchEngines::Brave;
    OpenPage(CommonSettingsSectionKind::Search);
    SelectSettingCard* engines = CardsOf<SelectSettingCard>().first();
    EXPECT_EQ(engines->SelectedLabel()->text(), "Brave Search");
    EXPECT_EQ(engines->ResultLabel(), "engines");
    // One request per engine in the list, whichever is selected.
    EXPECT_EQ(m_faviconRequests.size(), 7);
    Q_EMIT engines->SelectionIndexChanged(engines, 6);
    // Stored at once and without a report; the strict mock would fail on one.
    EXPECT_EQ(m_config.SearchEngine, SearchEngines::Yahoo);
    Q_EMIT engines->SelectionIndexChanged(engines, 1);
    Settle();
    EXPECT_EQ(m_config.SearchEngine, SearchEngines::Google);
    EXPECT_EQ(engines, CardsOf<SelectSettingCard>().first()) << "the page is not rebuilt";

    // The card shows Google's favicon once it arrived; the others keep the fallback icon.
    engines->Setup(QStringLiteral("Search engine"), QStringLiteral("fa-solid fa-magnifying-glass"),
                   engines->findChildren<SelectSettingOption*>(), 1, QStringLiteral("Search engine"), std::nullopt,
                   &m_config, {}, QString());
    // Setup was given the card's own option objects with index 1 selected, so the picture that
    // option had already received now appears on the card.
    EXPECT_TRUE(engines->SelectedIconImage()->isVisibleTo(engines));
    const QList<SelectSettingOption*> options = engines->findChildren<SelectSettingOption*>();
    ASSERT_EQ(options.size(), 7);
    EXPECT_TRUE(options[1]->HasIconBitmapBoolean());
    EXPECT_FALSE(options[0]->HasIconBitmapBoolean());
    EXPECT_EQ(options[0]->FallbackIcon(), "fa-solid fa-magnifying-glass");
}

TEST_F(CommonPagesTest, ControlsRecordShortcutsAndTheResetPutsBackTheDefaults)
{
    // A binding for an unknown action is kept when the page opens: 28 defaults are added to it,
    // giving 29. The reset later drops it.
    m_config.ShortcutBindings = {AppShortcutBinding{QStringLiteral("no-such-action"), QStringLiteral("Q")}};
    OpenPage(CommonSettingsSectionKind::Controls);
    const QList<ShortcutSettingCard*> cards = CardsOf<ShortcutSettingCard>();
    ASSERT_EQ(cards.size(), 28);
    EXPECT_EQ(m_config.ShortcutBindings.size(), 29) << "missing bindings get their defaults";
    ShortcutSettingCard* first = cards.first();
    const QString id = AppShortcutCatalog::Definitions().first().Id;
    first->ShortcutBorder()->setFocus();
    // Return starts recording, as Space does further down. While it runs, Escape must end the
    // recording and not leave the page.
    QTest::keyClick(first->ShortcutBorder(), Qt::Key_Return);
    EXPECT_TRUE(m_panel->IsShortcutCaptureActive());
    QTest::keyClick(first->ShortcutBorder(), Qt::Key_Escape);  // the card's, not the panel's
    EXPECT_EQ(m_panel->CommonSection(), CommonSettingsSectionKind::Controls);
    EXPECT_FALSE(m_panel->IsShortcutCaptureActive());
    QTest::keyClick(first->ShortcutBorder(), Qt::Key_Space);
    QTest::keyClick(first->ShortcutBorder(), Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    // Ctrl and Alt were held, hence the two true flags; the modifier that was not pressed is
    // false.
    EXPECT_EQ(m_config.GetShortcutBinding(id), (AppShortcutBinding{id, QStringLiteral("J"), true, true, false}));

    m_panel->RestoreContentViewport(QPoint(0, 600));
    Settle();
    // The offset is read back rather than assumed to be 600, because the bar limits it to the
    // height of the page.
    const int offset = m_panel->ContentScrollViewer()->verticalScrollBar()->value();
    // At offset 0 the later comparison would pass even if the reset scrolled to the top.
    ASSERT_GT(offset, 0);
    for (CursorIconSettingCard* card : CardsOf<CursorIconSettingCard>()) {
        if (card->Title() == QLatin1String("Reset shortcuts"))
            card->CardBorder()->click();
    }
    Settle();
    EXPECT_EQ(m_config.ShortcutBindings, AppShortcutCatalog::CreateDefaultBindings());
    EXPECT_EQ(m_panel->ContentScrollViewer()->verticalScrollBar()->value(), offset);
    EXPECT_EQ(CardsOf<ShortcutSettingCard>().size(), 28);
}

TEST_F(CommonPagesTest, TheCursorSwitchShowsTheThreeGroups)
{
    OpenPage(CommonSettingsSectionKind::Cursor);
    EXPECT_EQ(CardKinds(), (QStringList{"header", "CursorIconSettingCard", "header", "ToggleSettingCard"}));
    EXPECT_CALL(m_callback, UpdatedCursor()).Times(2);
    // The main switch comes before the groups, so it is the first toggle whether they are shown or
    // not.
    CardsOf<ToggleSettingCard>().first()->CardBorder()->click();
    Settle();
    EXPECT_TRUE(m_config.UseApplicationCursor);
    // One group has five elements, so with the switch on the page holds 4 + 3 * 5 = 19; with it
    // off, the first 4 remain.
    const QStringList group{"header", "CursorAccentSettingCard", "ScaleSettingCard", "ToggleSettingCard",
                            "CursorIconSettingCard"};
    EXPECT_EQ(CardKinds(), QStringList({"header", "CursorIconSettingCard", "header", "ToggleSettingCard"}) + group
                               + group + group);
    CardsOf<ToggleSettingCard>().first()->CardBorder()->click();
    Settle();
    EXPECT_FALSE(m_config.UseApplicationCursor);
    EXPECT_EQ(CardKinds().size(), 4);
}

TEST_F(CommonPagesTest, TheSelectionGroupWritesTheIndicatorSettings)
{
    // Switched on before the page opens; otherwise the groups and their cards would not exist.
    m_config.UseApplicationCursor = true;
    m_config.GlobalAccentColor = Color::FromArgb(0xFF0000AA);
    OpenPage(CommonSettingsSectionKind::Cursor);
    // Cards: switch, then four per group; the selection group is the last.
    const QList<CursorAccentSettingCard*> accents = CardsOf<CursorAccentSettingCard>();
    const QList<ScaleSettingCard*> scales = CardsOf<ScaleSettingCard>();
    const QList<ToggleSettingCard*> toggles = CardsOf<ToggleSettingCard>();
    const QList<CursorIconSettingCard*> icons = CardsOf<CursorIconSettingCard>();
    ASSERT_EQ(accents.size(), 3);
    // One report for the colour, two for the scale steps and one for the frame switch.
    EXPECT_CALL(m_callback, UpdatedCursor()).Times(4);

    m_backend.ColorAnswer = QColor(0xAA, 0, 0);
    QTest::mouseClick(accents[2]->AccentColorButton(), Qt::LeftButton);
    EXPECT_EQ(m_config.CursorIndicatorAccentColor, Color::FromArgb(0xFFAA0000));
    EXPECT_EQ(accents[2]->PreviewIcon()->Foreground().color(), QColor(0, 0, 0xAA)) << "the icon keeps the global accent";
    EXPECT_EQ(icons.last()->PreviewIcon()->Foreground().color(), QColor(0xAA, 0, 0)) << "the icon card follows at once";
    EXPECT_EQ(scales[2]->CardIcon()->Foreground().color(), QColor(0, 0, 0xAA));

    // Scales are kept to one decimal with halves going to the even digit: 2.25 is stored as 2.2
    // and 0.75 as 0.8.
    scales[2]->Slider()->SetValue(2.25);
    EXPECT_DOUBLE_EQ(m_config.CursorIndicatorScale, 2.2);
    scales[2]->Slider()->SetValue(0.75);
    EXPECT_DOUBLE_EQ(m_config.CursorIndicatorScale, 0.8);
    // The standard cursor has its own scale, which must stay as it was when the selection group's
    // slider moves.
    EXPECT_DOUBLE_EQ(m_config.StandardCursorScale, 1.5);
    toggles.last()->CardBorder()->click();
    EXPECT_TRUE(m_config.CursorIndicatorFrameEnabled);
    EXPECT_FALSE(m_config.StandardCursorFrameEnabled);
}

TEST_F(CommonPagesTest, TheIconPickerStoresAChoiceAndACancelChangesNothing)
{
    m_config.UseApplicationCursor = true;
    OpenPage(CommonSettingsSectionKind::Cursor);
    CursorIconSettingCard* linkIcon = CardsOf<CursorIconSettingCard>()[2];  // back card, standard, link
    ASSERT_EQ(linkIcon->Title(), "Cursor icon");
    // The picker is opened twice, but only the second time ends in a choice, so a report for the
    // cancelled one would fail.
    EXPECT_CALL(m_callback, UpdatedCursor()).Times(1);

    linkIcon->CardBorder()->click();
    // The picker need not be open when the click returns, so this waits up to two seconds for it
    // to be visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->OpenPickerWindow() && m_panel->OpenPickerWindow()->isVisible(); }, 2000));
    CursorIconPickerWindow* picker = m_panel->OpenPickerWindow();
    Settle();
    QTest::keyClick(picker->SearchTextBox(), Qt::Key_Escape);
    Settle();
    EXPECT_EQ(m_panel->OpenPickerWindow(), nullptr);
    EXPECT_EQ(m_config.LinkCursorIcon, "fa-solid fa-hand-pointer");
    // At least one request to take the focus back; the exact number is left open.
    EXPECT_GE(m_window.Restored, 1);

    linkIcon->CardBorder()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->OpenPickerWindow() && m_panel->OpenPickerWindow()->isVisible(); }, 2000));
    // The first picker is gone after Escape, so the pointer has to be fetched anew.
    picker = m_panel->OpenPickerWindow();
    Settle();
    ASSERT_GT(picker->ShownTiles().size(), 3);
    CursorIconTile* tile = picker->ShownTiles()[3];
    // Copied before the click, because choosing closes the picker and the tile may go with it.
    const QString chosen = tile->Value();
    QTest::mouseClick(tile, Qt::LeftButton);
    Settle();
    EXPECT_EQ(m_config.LinkCursorIcon, chosen);
    // The card was fetched before the picker opened, so its preview has to change in place,
    // without a rebuild of the page.
    EXPECT_EQ(linkIcon->PreviewIcon()->Icon(), chosen);
}

} // namespace

namespace {

TEST_F(CommonPagesTest, AScaleMovedAndBroughtBackIsNotReportedOnSave)
{
    OpenPage(CommonSettingsSectionKind::Display);
    ScaleSettingCard* scale = CardsOf<ScaleSettingCard>().first();
    // Moves the slider away and back to the starting scale, so a report on save has to depend on
    // the final value and not on whether the slider was touched.
    scale->Slider()->SetValue(2.3);
    scale->Slider()->SetValue(1.0);
    m_panel->RunSaveAction();  // the strict callback hears nothing
    EXPECT_DOUBLE_EQ(m_config.AppScaleFactor, 1.0);
    // Saving also closes the panel, and calls the close function exactly once.
    EXPECT_EQ(m_closed, 1);
    EXPECT_TRUE(QFile::exists(SharedDataPaths::SettingsFilePath()));
}

} // namespace
