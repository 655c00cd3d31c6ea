/*
 * Gives tests a list of named panel pages, with a function for each that brings a panel to that
 * page. The functions expect a panel that has just been initialised, so a caller initialises it
 * again before showing the next page. Sub-pages of the common section are reached by a real click
 * on their overview card, the colour, font, mode and weight pages by a direct switch of section.
 */
#pragma once

#include "settingsui/SettingsSectionKind.h"
#include "settingsui/cards/CursorIconSettingCard.h"
#include "settingsui/cards/SettingCardBorder.h"
#include "settingsui/views/SettingsControl.h"
#include "support/Settle.h"

#include <QList>
#include <QString>

#include <functional>

namespace qzo::test {

// Every page of the settings panel and how to get there from a freshly initialised panel.
struct PanelPage
{
    QString Name;
    std::function<void(SettingsControl&)> Show;
};

inline void OpenCommonSubPage(SettingsControl& panel, CommonSettingsSectionKind page)
{
    // The overview: a header, the four section cards, then the six sub-page cards in order.
    QList<CursorIconSettingCard*> cards;
    for (QWidget* element : panel.ContentList()) {
        if (auto* card = qobject_cast<CursorIconSettingCard*>(element))
            cards.append(card);
    }
    // The section cards take indexes 0 to 3, so a page whose enum value is 1 lands on 4 + 1 - 1 =
    // 4, the first sub-page card. The enum must number its sub-pages from 1 in the order of the
    // cards; a new card placed before them shifts the 4.
    cards[4 + int(page) - 1]->CardBorder()->click();
}

inline QList<PanelPage> AllPanelPages()
{
    const auto section = [](SettingsSectionKind kind, bool advanced, std::optional<int> rule) {
        // Captured by value, because the function outlives this call.
        return [=](SettingsControl& panel) {
            // Both choices are set before the switch, so nothing from a page shown earlier carries
            // over.
            panel.SetAdvancedColorPage(advanced);
            panel.SetSelectedRule(rule);
            panel.UpdateActiveSection(kind, true, false);
        };
    };
    const auto common = [](CommonSettingsSectionKind page) {
        return [=](SettingsControl& panel) { OpenCommonSubPage(panel, page); };
    };
    return {
        {QStringLiteral("overview"), [](SettingsControl&) {}},
        {QStringLiteral("personalisation"), common(CommonSettingsSectionKind::Personalization)},
        {QStringLiteral("display"), common(CommonSettingsSectionKind::Display)},
        {QStringLiteral("search"), common(CommonSettingsSectionKind::Search)},
        {QStringLiteral("cursor"), common(CommonSettingsSectionKind::Cursor)},
        {QStringLiteral("controls"), common(CommonSettingsSectionKind::Controls)},
        {QStringLiteral("advanced"), common(CommonSettingsSectionKind::Advanced)},
        {QStringLiteral("colour schemes"), section(SettingsSectionKind::Colors, false, std::nullopt)},
        {QStringLiteral("colour rules"), section(SettingsSectionKind::Colors, true, std::nullopt)},
        {QStringLiteral("colour rule editor"), section(SettingsSectionKind::Colors, true, 0)},
        {QStringLiteral("font"), section(SettingsSectionKind::Font, false, std::nullopt)},
        {QStringLiteral("mode"), section(SettingsSectionKind::Mode, false, std::nullopt)},
        {QStringLiteral("weight"), section(SettingsSectionKind::Weight, false, std::nullopt)},
    };
}

} // namespace qzo::test
