/*
 * Builds the page of font slots and carries out what its cards ask for. An action that changes
 * something writes to the settings record, tells the callback when the current font is affected,
 * and then has the panel build the whole section again instead of updating the card. The rebuild
 * is needed because the click handlers hold the slot's family and state as they were when the card
 * was made. The handlers read slots through PaddedSlots and write them through StoreSlots, so a
 * list of the fixed length is stored.
 */
#include "settingsui/views/FontSectionPage.h"

#include "core/AppConfig.h"
#include "core/dialogs/NativeCommonDialogUtilities.h"
#include "core/languages/LanguageUtilities.h"
#include "core/listeners/ISettingsUpdatedCallback.h"
#include "settingsui/cards/FontSettingCard.h"
#include "settingsui/views/SettingsControl.h"

namespace qzo {

namespace {

// Indexed by slot number in BuildFontSection, so it needs a letter for each of the
// StoredFontSlotCount slots.
const QString SlotLetters[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

} // namespace

FontSectionPage::FontSectionPage(SettingsControl& panel)
    : QObject(&panel)
    , m_panel(panel)
{
}

// Needs a settings record. A stored list with one family comes back as that family followed by
// empty strings; a list longer than the slot count comes back uncut.
QStringList FontSectionPage::PaddedSlots() const
{
    QStringList slots = m_panel.Settings()->EnabledAccessibilityFontFamilies.value_or(QStringList());
    while (slots.size() < AppConfig::StoredFontSlotCount)
        slots.append(QString());
    return slots;
}

// Entries past the last slot are cut off; a shorter list would be stored as it is.
void FontSectionPage::StoreSlots(const QStringList& slots)
{
    m_panel.Settings()->EnabledAccessibilityFontFamilies = slots.mid(0, AppConfig::StoredFontSlotCount);
}

void FontSectionPage::Rebuild()
{
    m_panel.UpdateActiveSection(SettingsSectionKind::Font, false, false);
}

void FontSectionPage::BuildFontSection()
{
    AppConfig* settings = m_panel.Settings();
    if (!settings)
        return;
    if (!settings->EnabledAccessibilityFontFamilies)
        settings->EnabledAccessibilityFontFamilies = QStringList(AppConfig::StoredFontSlotCount, QString());
    m_panel.AddCommonSubSectionHeader(LanguageUtilities::GetTranslation(QStringLiteral("Font")),
                                      QStringLiteral("fa-solid fa-arrow-left"));
    const QStringList slots = PaddedSlots();
    const QString defaultText = LanguageUtilities::GetTranslation(QStringLiteral("PropertyFontFamilyDefault"));
    for (int i = 0; i < AppConfig::StoredFontSlotCount; ++i) {
        const QString family = slots[i];
        const bool filled = !family.isEmpty();
        const bool active = filled && settings->SelectedAccessibilityFontFamily == family;
        auto* card = new FontSettingCard();
        card->Setup(SlotLetters[i], filled ? family : defaultText,
                    filled ? std::optional<QString>(family) : std::nullopt, active, filled);
        connect(card, &FontSettingCard::CardClicked, this, [this, filled, active, family] {
            if (!filled)
                return;
            if (active)
                m_panel.Settings()->SelectedAccessibilityFontFamily.reset();
            else
                m_panel.Settings()->SelectedAccessibilityFontFamily = family;
            if (m_panel.Callback())
                m_panel.Callback()->UpdatedFont();
            Rebuild();
        });
        // An empty slot has no family to start from, so its dialog opens on Arial.
        connect(card, &FontSettingCard::EditClicked, this, [this, i, filled, family] {
            OpenFontPicker(i, filled ? family : QStringLiteral("Arial"));
        });
        connect(card, &FontSettingCard::ClearClicked, this, [this, i, family] {
            // The slots are read again at the click, and the padding guarantees that index i
            // exists even if the stored list is shorter.
            QStringList slots = PaddedSlots();
            slots[i] = QString();
            StoreSlots(slots);
            // An empty slot and no current font count as the same family.
            const QString current = m_panel.Settings()->SelectedAccessibilityFontFamily.value_or(QString());
            if (current == family) {
                m_panel.Settings()->SelectedAccessibilityFontFamily.reset();
                if (m_panel.Callback())
                    m_panel.Callback()->UpdatedFont();
            }
            Rebuild();
        });
        m_panel.AddContent(m_panel.ApplyCursorState(card));
    }
}

void FontSectionPage::OpenFontPicker(int slot, const QString& initialName)
{
    QWidget* window = m_panel.window();
    QString chosen;
    const bool confirmed = m_panel.CommonDialogs().TryShowFontDialog(window, initialName, chosen);
    // Runs before the result is looked at, so a cancelled dialog hands the focus back too.
    SettingsControl::RestoreMainOwnerAfterDialog(window, m_panel.OwnerWindow());
    // The record is fetched again once the dialog has closed; the slot range is checked because
    // callers pass it in freely.
    AppConfig* settings = m_panel.Settings();
    if (!confirmed || !settings || slot < 0 || slot >= AppConfig::StoredFontSlotCount)
        return;
    QStringList slots = PaddedSlots();
    slots[slot] = chosen;
    StoreSlots(slots);
    // Editing the slot of the current font keeps that slot current under its new family.
    if (settings->SelectedAccessibilityFontFamily
        && settings->SelectedAccessibilityFontFamily->compare(initialName, Qt::CaseInsensitive) == 0) {
        settings->SelectedAccessibilityFontFamily = chosen;
        if (m_panel.Callback())
            m_panel.Callback()->UpdatedFont();
    }
    Rebuild();
}

} // namespace qzo
