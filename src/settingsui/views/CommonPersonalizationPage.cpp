/*
 * Builds the personalization cards: global accent, window title switch, start page and, for a
 * custom start page, its address. Each card is filled from the settings record and its handler
 * writes back there. Accent and title changes are also reported through the callback, if there is
 * one. The start page choice rebuilds the section instead, because it decides whether the address
 * card exists. StartupPageChoices links the positions in the select card with the stored kinds.
 */
#include "settingsui/views/CommonPersonalizationPage.h"

#include "core/AppConfig.h"
#include "core/icons/CursorIconCatalog.h"
#include "core/listeners/ISettingsUpdatedCallback.h"
#include "settingsui/cards/CursorAccentSettingCard.h"
#include "settingsui/cards/SelectSettingCard.h"
#include "settingsui/cards/SelectSettingOption.h"
#include "settingsui/cards/TextSettingCard.h"
#include "settingsui/cards/ToggleSettingCard.h"
#include "settingsui/views/CommonPageSupport.h"
#include "settingsui/views/SettingsControl.h"

namespace qzo {

namespace {

constexpr auto Text = CommonPageSupport::Text;

} // namespace

// The order matters: the select card reports a position, and that position is looked up here, so 2
// means LastVisited. The options must be built from this same list. Being static, it can be
// returned by reference.
const QList<StartupPageKind>& CommonPersonalizationPage::StartupPageChoices()
{
    static const QList<StartupPageKind> choices{StartupPageKind::Start, StartupPageKind::Help,
                                                StartupPageKind::LastVisited, StartupPageKind::CustomUrl};
    return choices;
}

QString CommonPersonalizationPage::GetStartupPageDisplayName(StartupPageKind kind)
{
    switch (kind) {
    case StartupPageKind::Help:
        return Text("StartupPageHelp");
    case StartupPageKind::LastVisited:
        return Text("StartupPageLastVisited");
    case StartupPageKind::CustomUrl:
        return Text("StartupPageCustom");
    // Start and any value not listed above share this text, so a kind from outside the choices
    // still gets a name.
    default:
        return Text("StartupPageStart");
    }
}

QString CommonPersonalizationPage::GetStartupPageIcon(StartupPageKind kind)
{
    switch (kind) {
    case StartupPageKind::Help:
        return QStringLiteral("fa-solid fa-circle-question");
    case StartupPageKind::LastVisited:
        return QStringLiteral("fa-solid fa-rotate-left");
    case StartupPageKind::CustomUrl:
        return QStringLiteral("fa-solid fa-link");
    // Same fallback as for the display name, so text and icon agree for an unlisted kind.
    default:
        return QStringLiteral("fa-solid fa-house");
    }
}

void CommonPersonalizationPage::Build()
{
    if (!m_panel.Settings())
        return;
    CommonPageSupport::AddSubPageHeaders(m_panel, "Personalization", "Personalization");
    AddAccentCard();
    AddPageTitleCard();
    AddStartupPageCard();
    // Tested after AddStartupPageCard, which may itself put an unlisted kind back to Start.
    if (m_panel.Settings()->StartupPage == StartupPageKind::CustomUrl)
        AddCustomAddressCard();
}

void CommonPersonalizationPage::AddAccentCard()
{
    SettingsControl* panel = &m_panel;
    auto* card = new CursorAccentSettingCard();
    card->SetCommonDialogs(panel->Services().DialogsOrShared());
    const QString title = Text("Accent");
    // The last argument is the global accent on the cursor page; here it stays empty, because this
    // card edits the global accent itself.
    card->Setup(title, title, QStringLiteral("fa-solid fa-palette"), panel->Settings()->GlobalAccentColor, std::nullopt);
    QObject::connect(card, &CursorAccentSettingCard::AccentColorChanged, card,
                     [panel](CursorAccentSettingCard* sender, Color color) {
                         panel->Settings()->GlobalAccentColor = color;
                         sender->UpdatePreview(QStringLiteral("fa-solid fa-palette"), color, std::nullopt);
                         if (panel->Callback())
                             panel->Callback()->UpdatedAccent();
                     });
    panel->AddContent(panel->ApplyCursorState(card));
}

void CommonPersonalizationPage::AddPageTitleCard()
{
    SettingsControl* panel = &m_panel;
    const QString on = Text("SettingsEnabled");
    const QString off = Text("SettingsDisabled");
    const QString title = Text("UsePageTitleAsWindowTitle");
    auto* card = new ToggleSettingCard();
    card->Setup(title, QStringLiteral("fa-solid fa-maximize"), false, panel->Settings()->UsePageTitleAsWindowTitle, on,
                off, title);
    // A click anywhere on the card inverts the stored value and passes it to the switch. The
    // handler below deals with the switch's own signal and does the report.
    QObject::connect(card, &ToggleSettingCard::CardClicked, card, [panel, on, off](ToggleSettingCard* sender) {
        AppConfig& settings = *panel->Settings();
        settings.UsePageTitleAsWindowTitle = !settings.UsePageTitleAsWindowTitle;
        sender->SetToggleState(settings.UsePageTitleAsWindowTitle, on, off);
    });
    QObject::connect(card, &ToggleSettingCard::ToggleChanged, card,
                     [panel, on, off](ToggleSettingCard* sender, bool value) {
                         panel->Settings()->UsePageTitleAsWindowTitle = value;
                         // The text is set from the same two strings given to Setup, captured by
                         // value because the locals of this method are gone by then.
                         sender->UpdateToggleText(on, off);
                         if (panel->Callback())
                             panel->Callback()->UpdatedWindowTitle();
                     });
    panel->AddContent(panel->ApplyCursorState(card));
}

void CommonPersonalizationPage::AddStartupPageCard()
{
    SettingsControl* panel = &m_panel;
    AppConfig& settings = *panel->Settings();
    auto* card = new SelectSettingCard();
    QList<SelectSettingOption*> options;
    // One option per choice in list order, which keeps option positions and list positions equal.
    for (StartupPageKind kind : StartupPageChoices()) {
        options.append(new SelectSettingOption(GetStartupPageDisplayName(kind),
                                               CursorIconCatalog::Shared().NormalizeIcon(GetStartupPageIcon(kind)), card));
    }
    int index = int(StartupPageChoices().indexOf(settings.StartupPage));
    // indexOf gives -1 for a kind that is not among the choices. The record is then set to Start,
    // which has position 0, so the card and the record show the same page.
    if (index < 0) {
        settings.StartupPage = StartupPageKind::Start;
        index = 0;
    }
    const QString title = Text("StartupPage");
    card->Setup(title, QStringLiteral("fa-solid fa-house"), options, index, title, std::nullopt, &settings,
                CommonPageSupport::PickerLookOf(settings), Text("SettingsOptions"));
    QObject::connect(card, &SelectSettingCard::SelectionIndexChanged, panel, [panel](SelectSettingCard*, int chosen) {
        // A position outside the list, such as -1 for no selection, changes nothing; with four
        // choices 0 to 3 pass.
        if (chosen < 0 || chosen >= StartupPageChoices().size())
            return;
        panel->Settings()->StartupPage = StartupPageChoices()[chosen];
        // Build then looks at the new kind: going from Help to CustomUrl adds the address card,
        // going back removes it.
        panel->UpdateActiveSection(SettingsSectionKind::Common, false, false);
    });
    panel->AddContent(panel->ApplyCursorState(card));
}

void CommonPersonalizationPage::AddCustomAddressCard()
{
    SettingsControl* panel = &m_panel;
    auto* card = new TextSettingCard();
    const QString title = Text("StartupCustomUrl");
    card->Setup(title, QStringLiteral("fa-solid fa-link"), panel->Settings()->StartupCustomUrl,
                Text("StartupCustomUrlPlaceholder"), title);
    QObject::connect(card, &TextSettingCard::TextValueChanged, card, [panel](TextSettingCard*, const QString& text) {
        // Blanks around the address are cut before it is stored. The page needs no rebuild, as no
        // other card depends on this text.
        panel->Settings()->StartupCustomUrl = text.trimmed();
    });
    panel->AddContent(panel->ApplyCursorState(card));
}

} // namespace qzo
