#pragma once

#include "core/SettingsEnums.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace qzo {

class SelectSettingOption;
class SettingsControl;
struct SettingsPanelServices;

// The search page of the common settings: the search engine of the address bar, each engine
// with the favicon of its home page once that has arrived.
class CommonSearchPage
{
public:
    explicit CommonSearchPage(SettingsControl& panel) : m_panel(panel) {}

    // Builds nothing without a settings record.
    void Build();

    static QList<SearchEngines> GetSearchEnginesWithIcons();
    static QString GetSearchEngineDisplayName(SearchEngines engine);
    // Gives the option the engine's favicon when one arrives; a failed fetch leaves it as it is.
    static QCoro::Task<> LoadSearchEngineFaviconAsync(const SettingsPanelServices& services, SearchEngines engine,
                                                      SelectSettingOption* option);

private:
    SettingsControl& m_panel;
};

} // namespace qzo
