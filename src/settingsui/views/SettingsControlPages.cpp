/*
 * Fills the panel's content list with the cards of the page being shown. The overview cards come
 * from two constant tables, while the common sub-pages either are built here or hand the panel to
 * a page class that builds into it. Cards reach the settings through lambdas: the advanced
 * switches write the settings record as soon as they are toggled, whereas the scale slider only
 * sets a pending value that must be committed separately. The page objects for colours, font, mode
 * and weight are created on first request and then reused.
 */
#include "settingsui/views/SettingsControl.h"

#include "core/AppConfig.h"
#include "core/NumberRounding.h"
#include "core/dialogs/NativeCommonDialogUtilities.h"
#include "core/languages/LanguageUtilities.h"
#include "core/listeners/ISettingsPanelOwner.h"
#include "core/listeners/ISettingsUpdatedCallback.h"
#include "settingsui/cards/CursorIconSettingCard.h"
#include "settingsui/cards/ScaleSettingCard.h"
#include "settingsui/cards/ToggleSettingCard.h"
#include "settingsui/views/ColorSectionPages.h"
#include "settingsui/views/CommonControlsPage.h"
#include "settingsui/views/CommonCursorPage.h"
#include "settingsui/views/CommonPersonalizationPage.h"
#include "settingsui/views/CommonSearchPage.h"
#include "settingsui/views/FontSectionPage.h"
#include "settingsui/views/ReadingChoicePages.h"

#include <QLabel>

#include <algorithm>

// The pages of the settings panel: the common overview with its navigation cards, the frames of
// the common sub-pages, the display page with the application scale and the advanced switches.

namespace qzo {

namespace {

// Translates at the moment of the call, so texts are fixed when a page is built and a language
// change shows up only after a rebuild. Keys pass through Latin-1, so they must stay within that
// character set.
QString Text(const char* key)
{
    return LanguageUtilities::GetTranslation(QString::fromLatin1(key));
}

// One row type serves both tables because the target is a plain int. The loop that reads a table
// must cast it back to the same enum the table was filled from; the compiler can't catch a mix-up.
struct NavigationEntry
{
    const char* titleKey;
    const char* icon;
    int target;
};

// Row order is card order on the overview, with these rows placed ahead of the common sub-pages.
constexpr NavigationEntry SectionCards[] = {
    {"Color", "fa-solid fa-palette", int(SettingsSectionKind::Colors)},
    {"Font", "fa-solid fa-font", int(SettingsSectionKind::Font)},
    {"Mode", "fa-solid fa-book-open", int(SettingsSectionKind::Mode)},
    {"Text", "fa-solid fa-bold", int(SettingsSectionKind::Weight)},
};

constexpr NavigationEntry CommonPageCards[] = {
    {"Personalization", "fa-solid fa-palette", int(CommonSettingsSectionKind::Personalization)},
    {"Display", "fa-solid fa-maximize", int(CommonSettingsSectionKind::Display)},
    {"Search", "fa-solid fa-magnifying-glass", int(CommonSettingsSectionKind::Search)},
    {"Cursor", "fa-solid fa-arrow-pointer", int(CommonSettingsSectionKind::Cursor)},
    {"Controls", "fa-solid fa-keyboard", int(CommonSettingsSectionKind::Controls)},
    {"Advanced", "fa-solid fa-screwdriver-wrench", int(CommonSettingsSectionKind::Advanced)},
};

} // namespace

// The page objects made here are temporaries that end with their statement, so nothing Build
// leaves connected may refer to them; lasting state belongs in the panel. Overview has no case of
// its own and, like any value not listed, lands in the default branch.
void SettingsControl::BuildCommonSection()
{
    if (!m_settings)
        return;
    switch (m_commonSection) {
    case CommonSettingsSectionKind::Personalization:
        CommonPersonalizationPage(*this).Build();
        break;
    case CommonSettingsSectionKind::Display:
        BuildCommonDisplaySection();
        break;
    case CommonSettingsSectionKind::Search:
        CommonSearchPage(*this).Build();
        break;
    case CommonSettingsSectionKind::Cursor:
        CommonCursorPage(*this).Build();
        break;
    case CommonSettingsSectionKind::Controls:
        CommonControlsPage(*this).Build();
        break;
    case CommonSettingsSectionKind::Advanced:
        BuildCommonAdvancedSection();
        break;
    default:
        BuildCommonOverviewSection();
        break;
    }
}

void SettingsControl::BuildCommonOverviewSection()
{
    if (!m_settings)
        return;
    AddContent(CreateHeaderTextBlock(Text("PropertyCommon"), QStringLiteral("SectionHeader"), true));
    const QString open = Text("SettingsOpen");
    for (const NavigationEntry& entry : SectionCards) {
        AddContent(ApplyCursorState(CreateSectionNavigationCard(Text(entry.titleKey), QString::fromLatin1(entry.icon),
                                                                SettingsSectionKind(entry.target), open)));
    }
    for (const NavigationEntry& entry : CommonPageCards) {
        AddContent(ApplyCursorState(CreateCommonNavigationCard(Text(entry.titleKey), QString::fromLatin1(entry.icon),
                                                               CommonSettingsSectionKind(entry.target), open)));
    }
}

// Adds the back header first and then a focusable group title with the same text, so a sub-page
// must call this before adding its own cards.
void SettingsControl::BuildCommonSubSectionFrame(const char* titleKey)
{
    const QString title = Text(titleKey);
    AddCommonSubSectionHeader(title, QStringLiteral("fa-solid fa-arrow-left"));
    AddContent(CreateHeaderTextBlock(title, QStringLiteral("GroupHeader"), true));
}

void SettingsControl::BuildCommonDisplaySection()
{
    if (!m_settings)
        return;
    BuildCommonSubSectionFrame("Display");
    auto* card = new ScaleSettingCard();
    const QString title = Text("Scale");
    // A pending scale wins over the stored one, so a rebuild doesn't throw away an uncommitted
    // change. The cap affects only what the card shows: with 2.0 stored, 3.5 pending and a maximum
    // of 3.0, the card starts at 3.0 and both values stay as they were.
    const double value = std::min(m_pendingAppScale.value_or(m_settings->AppScaleFactor), m_maximumAppScale);
    card->Setup(title, value, title, 1.0, m_maximumAppScale, QStringLiteral("fa-solid fa-maximize"), std::nullopt,
                QStringLiteral("x"), 1);
    ApplySliderDragScrollSuppression(card);
    connect(card, &ScaleSettingCard::ScaleChanged, this, [this](ScaleSettingCard*, double v) {
        // The cap must follow the rounding, because rounding to one decimal can climb past the
        // maximum: with a maximum of 2.97, an input of 2.97 rounds to 3.0 and is brought back to
        // 2.97. The stored factor stays unchanged until CommitPendingAppScale runs.
        m_pendingAppScale = std::min(NumberRounding::RoundHalfToEven(v, 1), m_maximumAppScale);
    });
    AddContent(ApplyCursorState(card));
}

// Drives all the switches from one local table, where a member pointer names the setting and a
// reaction passes the change on. A new switch needs only a new row.
void SettingsControl::BuildCommonAdvancedSection()
{
    if (!m_settings)
        return;
    BuildCommonSubSectionFrame("Advanced");
    struct Switch
    {
        const char* titleKey;
        const char* icon;
        bool AppConfig::*property;
        std::function<void()> reaction;
    };
    const Switch switches[] = {
        {"VisualCrashPrevention", "fa-solid fa-screwdriver-wrench", &AppConfig::VisualCrashPreventionEnabled,
         [this] { m_callback->UpdatedCrashPrevention(); }},
        {"HidePageUntilReadabilityApplied", "fa-solid fa-eye-slash", &AppConfig::HidePageUntilReadabilityApplied,
         [this] {
             if (m_owner)
                 m_owner->SetReadabilityLoadMaskEnabled(m_settings->HidePageUntilReadabilityApplied);
         }},
        {"Inspect", "fa-solid fa-code", &AppConfig::InspectEnabled,
         [this] {
             if (m_owner)
                 m_owner->SetInspectEnabled(m_settings->InspectEnabled);
         }},
        {"Debug", "fa-solid fa-gauge-high", &AppConfig::DebugOverlayEnabled,
         [this] {
             if (m_owner)
                 m_owner->UpdateDebugOverlayState();
         }},
    };
    const QString on = Text("SettingsEnabled");
    const QString off = Text("SettingsDisabled");
    for (const Switch& entry : switches) {
        const QString title = Text(entry.titleKey);
        // Copied out of the row because the handlers outlive the table, which is gone once this
        // method returns; the reaction is copied into its lambda for the same reason.
        bool AppConfig::*property = entry.property;
        auto* card = new ToggleSettingCard();
        card->Setup(title, QString::fromLatin1(entry.icon), false, m_settings->*property, on, off, title);
        connect(card, &ToggleSettingCard::CardClicked, this, [this, property, on, off](ToggleSettingCard* sender) {
            m_settings->*property = !(m_settings->*property);
            sender->SetToggleState(m_settings->*property, on, off);
        });
        connect(card, &ToggleSettingCard::ToggleChanged, this,
                [this, property, on, off, reaction = entry.reaction](ToggleSettingCard* sender, bool value) {
                    // The value has to be stored before the reaction runs, since reactions read it
                    // back from the settings record rather than receiving it.
                    m_settings->*property = value;
                    sender->UpdateToggleText(on, off);
                    // This check covers the crash prevention reaction, which uses the callback
                    // without testing it. With no callback, the reactions that call the owner are
                    // skipped as well.
                    if (m_callback)
                        reaction();
                });
        AddContent(ApplyCursorState(card));
    }
}

// The colour, font, mode and weight sections live in their own page classes.

ColorSectionPages& SettingsControl::ColorPages()
{
    if (!m_colorPages)
        m_colorPages = new ColorSectionPages(*this);
    return *m_colorPages;
}

FontSectionPage& SettingsControl::FontPage()
{
    if (!m_fontPage)
        m_fontPage = new FontSectionPage(*this);
    return *m_fontPage;
}

// Mode and weight share this one object, so both builders work on the same instance.
ReadingChoicePages& SettingsControl::ReadingChoices()
{
    if (!m_readingChoices)
        m_readingChoices = new ReadingChoicePages(*this);
    return *m_readingChoices;
}

void SettingsControl::BuildColorsSection()
{
    ColorPages().BuildColorsSection();
}

void SettingsControl::BuildFontSection()
{
    FontPage().BuildFontSection();
}

void SettingsControl::BuildModeSection()
{
    ReadingChoices().BuildModeSection();
}

void SettingsControl::BuildWeightSection()
{
    ReadingChoices().BuildWeightSection();
}

} // namespace qzo
