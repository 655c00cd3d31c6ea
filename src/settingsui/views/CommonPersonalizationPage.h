#pragma once

#include "core/SettingsEnums.h"

#include <QString>

namespace qzo {

class SettingsControl;

// The personalisation page of the common settings: the accent colour, the page title in the
// window title, the start page and, for a custom start page, its address.
class CommonPersonalizationPage
{
public:
    explicit CommonPersonalizationPage(SettingsControl& panel) : m_panel(panel) {}

    // Builds nothing without a settings record.
    void Build();

    // The offered start pages, in their order.
    static const QList<StartupPageKind>& StartupPageChoices();
    static QString GetStartupPageDisplayName(StartupPageKind kind);
    static QString GetStartupPageIcon(StartupPageKind kind);

private:
    void AddAccentCard();
    void AddPageTitleCard();
    void AddStartupPageCard();
    void AddCustomAddressCard();

    SettingsControl& m_panel;
};

} // namespace qzo
