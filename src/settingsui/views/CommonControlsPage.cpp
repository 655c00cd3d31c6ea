/*
 * Fills the panel with a header, a reset card and one recording card for each entry of
 * AppShortcutCatalog. The settings record is the state they share: a card is given its binding
 * from there in Setup, and its signals write a new binding back or tell the panel whether keys are
 * being captured. A reset replaces the whole binding set and then rebuilds the page.
 */
#include "settingsui/views/CommonControlsPage.h"

#include "core/AppConfig.h"
#include "core/AppShortcutCatalog.h"
#include "core/languages/LanguageUtilities.h"
#include "settingsui/cards/CursorIconSettingCard.h"
#include "settingsui/cards/ShortcutSettingCard.h"
#include "settingsui/views/CommonPageSupport.h"
#include "settingsui/views/SettingsControl.h"

#include <QLabel>

namespace qzo {

void CommonControlsPage::Build()
{
    if (!m_panel.Settings())
        return;
    SettingsControl* panel = &m_panel;
    AppConfig& settings = *panel->Settings();
    // The cards built below have not begun to capture, so a flag left true by a card of the
    // previous build must not carry over.
    panel->SetShortcutCaptureActive(false);
    // Has to come before the loop, which reads a binding for each definition from this record.
    settings.EnsureDefaultShortcuts();
    CommonPageSupport::AddSubPageHeaders(m_panel, "Controls", nullptr);

    panel->AddContent(panel->ApplyCursorState(panel->CreateCommonActionCard(
        CommonPageSupport::Text("ControlsResetShortcuts"), QStringLiteral("fa-solid fa-rotate-left"),
        CommonPageSupport::Text("SettingsResetButton"), [panel] {
            // No confirmation and no report: the window reads the bindings for every key.
            panel->Settings()->ShortcutBindings = AppShortcutCatalog::CreateDefaultBindings();
            // The cards take their binding in Setup, so the page is built again to show the
            // defaults.
            panel->UpdateActiveSection(SettingsSectionKind::Common, false, false);
        })));
    panel->AddContent(panel->CreateHeaderTextBlock(CommonPageSupport::Text("ControlsShortcuts"),
                                                   QStringLiteral("GroupHeader"), true));

    const QString prompt = CommonPageSupport::Text("ControlsPressShortcut");
    for (const AppShortcutDefinition& definition : AppShortcutCatalog::Definitions()) {
        auto* card = new ShortcutSettingCard();
        const QString label = LanguageUtilities::GetTranslation(definition.LabelKey);
        card->Setup(label, definition.Icon, settings.GetShortcutBinding(definition.Id), prompt, label);
        QObject::connect(card, &ShortcutSettingCard::ShortcutChanged, card,
                         [panel](ShortcutSettingCard*, const ShortcutChangedEventArgs& args) {
                             panel->Settings()->SetShortcutBinding(args.Binding);
                         });
        QObject::connect(card, &ShortcutSettingCard::CaptureStateChanged, card,
                         [panel](ShortcutSettingCard*, bool capturing) { panel->SetShortcutCaptureActive(capturing); });
        panel->AddContent(panel->ApplyCursorState(card));
    }
}

} // namespace qzo
