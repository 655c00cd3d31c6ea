/*
 * Fills the settings panel with a single picker card for the search engine and writes the user's
 * choice straight into the settings record. Build makes the card from a fixed engine list, with
 * the same placeholder icon on every option, then starts one favicon load per option. Each load
 * waits for its image and posts the bitmap back to the option, which may have been destroyed by
 * then. The position in the engine list ties the options, the preselected index and the chosen
 * index together.
 */
#include "settingsui/views/CommonSearchPage.h"

#include "core/AppConfig.h"
#include "core/UiDispatcher.h"
#include "core/icons/CursorIconCatalog.h"
#include "core/search/SearchEngineUtilities.h"
#include "settingsui/cards/SelectSettingCard.h"
#include "settingsui/cards/SelectSettingOption.h"
#include "settingsui/views/CommonPageSupport.h"
#include "settingsui/views/SettingsControl.h"
#include "settingsui/views/SettingsPanelServices.h"

#include <QCoro/QCoroFuture>
#include <QLoggingCategory>
#include <QPixmap>
#include <QPointer>

#include <exception>

namespace qzo {

Q_LOGGING_CATEGORY(lcSearchPage, "qzo.settings.search")

QList<SearchEngines> CommonSearchPage::GetSearchEnginesWithIcons()
{
    // DuckDuckGo has to stay first: Build falls back to index 0 together with that engine.
    return {SearchEngines::DuckDuckGo, SearchEngines::Google, SearchEngines::Bing, SearchEngines::Startpage,
            SearchEngines::Brave,      SearchEngines::Ecosia, SearchEngines::Yahoo};
}

QString CommonSearchPage::GetSearchEngineDisplayName(SearchEngines engine)
{
    switch (engine) {
    case SearchEngines::Google:
        return QStringLiteral("Google");
    case SearchEngines::Bing:
        return QStringLiteral("Bing");
    case SearchEngines::Startpage:
        return QStringLiteral("Startpage");
    case SearchEngines::Brave:
        return QStringLiteral("Brave Search");
    case SearchEngines::Ecosia:
        return QStringLiteral("Ecosia");
    case SearchEngines::Yahoo:
        return QStringLiteral("Yahoo");
    // DuckDuckGo has no case of its own and lands here, as does a value that is not offered.
    default:
        return QStringLiteral("DuckDuckGo");
    }
}

void CommonSearchPage::Build()
{
    if (!m_panel.Settings())
        return;
    SettingsControl* panel = &m_panel;
    AppConfig& settings = *panel->Settings();
    CommonPageSupport::AddSubPageHeaders(m_panel, "Search", "SearchEngine");

    const QList<SearchEngines> engines = GetSearchEnginesWithIcons();
    auto* card = new SelectSettingCard();
    const QString fallback = CursorIconCatalog::Shared().NormalizeIcon(QStringLiteral("fa-solid fa-magnifying-glass"));
    QList<SelectSettingOption*> options;
    for (SearchEngines engine : engines)
        options.append(new SelectSettingOption(GetSearchEngineDisplayName(engine), fallback, card));
    // indexOf gives -1 for a stored engine that is not offered; the record is then changed as
    // well, so that it agrees with what the card shows.
    int index = int(engines.indexOf(settings.SearchEngine));
    if (index < 0) {
        settings.SearchEngine = SearchEngines::DuckDuckGo;
        index = 0;
    }
    const QString title = CommonPageSupport::Text("SearchEngine");
    card->Setup(title, QStringLiteral("fa-solid fa-magnifying-glass"), options, index, title, std::nullopt, &settings,
                CommonPageSupport::PickerLookOf(settings), CommonPageSupport::Text("SearchEngines"));
    // The lambda keeps its own copy of the engine list, since the local one is gone by the time a
    // choice is made. An index outside it, such as -1, changes nothing.
    QObject::connect(card, &SelectSettingCard::SelectionIndexChanged, panel,
                     [panel, engines](SelectSettingCard*, int chosen) {
                         if (chosen >= 0 && chosen < engines.size())
                             panel->Settings()->SearchEngine = engines[chosen];
                     });
    panel->AddContent(panel->ApplyCursorState(card));
    for (int i = 0; i < engines.size() && i < options.size(); ++i)
        LoadSearchEngineFaviconAsync(panel->Services(), engines[i], options[i]);
}

QCoro::Task<> CommonSearchPage::LoadSearchEngineFaviconAsync(const SettingsPanelServices& services,
                                                             SearchEngines engine, SelectSettingOption* option)
{
    // The page can be rebuilt while the fetch is waiting. The QPointer turns null when the option
    // is deleted, so it is tested after the wait and again in the posted step.
    QPointer<SelectSettingOption> target(option);
    QFuture<std::optional<QImage>> favicon = services.GetFaviconForOriginAsync(SearchEngineUtilities::GetHomeUrl(engine));
    std::optional<QImage> image;
    try {
        image = co_await favicon;
    } catch (const std::exception& error) {
        qCDebug(lcSearchPage) << "no favicon for a search engine:" << error.what();
        co_return;
    } catch (...) {
        co_return;
    }
    if (!image || image->isNull() || !target)
        co_return;
    const QPixmap bitmap = QPixmap::fromImage(*image);
    UiDispatcher::Post(target, [target, bitmap] {
        if (target)
            target->SetIconBitmapInstance(bitmap);
    }, UiPriority::Background);
}

} // namespace qzo
