/*
 * Switches between three widgets, the page label, the engine label and the symbol, and fills in
 * the engine's favicon later. A search request first shows the symbol, then starts the loader,
 * whose answer passes through a future continuation and a posted UI task before it is stored and
 * perhaps drawn. A running request number ties an answer to its request. One engine favicon is
 * kept, so asking for that engine again needs no load. SetPageFavicon just fills the page label;
 * ShowAddressBarFaviconOrFallback must follow to choose between favicon and globe.
 */
#include "browser/chrome/AddressBarIcons.h"

#include "core/UiDispatcher.h"
#include "core/icons/CursorIconCatalog.h"
#include "core/icons/FontAwesomeIcon.h"
#include "core/search/FaviconCache.h"
#include "core/search/SearchEngineUtilities.h"

#include <QLabel>
#include <QPixmap>

namespace qzo {

namespace {

const QString GlobeIcon = QStringLiteral("fa-solid fa-globe");

} // namespace

AddressBarIcons::AddressBarIcons(QLabel* pageFavicon, QLabel* engineFavicon, FontAwesomeIcon* engineIcon,
                                 int faviconSide, FaviconLoader loader, StillSearching stillSearching, QObject* parent)
    : QObject(parent)
    , m_pageFavicon(pageFavicon)
    , m_engineFavicon(engineFavicon)
    , m_engineIcon(engineIcon)
    , m_faviconSide(faviconSide)
    , m_loader(std::move(loader))
    , m_stillSearching(std::move(stillSearching))
{
    m_engineFavicon->hide();
}

AddressBarIcons::FaviconLoader AddressBarIcons::SharedFaviconCacheLoader()
{
    return [](const QString& address) { return FaviconCache::Shared().GetFaviconForOriginAsync(address); };
}

QString AddressBarIcons::GetSearchEngineFontAwesomeIcon(SearchEngines engine)
{
    // The free icon set has no DuckDuckGo and no Bing symbol: they fall back to the magnifier.
    switch (engine) {
    case SearchEngines::Google:
        return QStringLiteral("fa-brands fa-google");
    case SearchEngines::Yahoo:
        return QStringLiteral("fa-brands fa-yahoo");
    default:
        return QStringLiteral("fa-solid fa-magnifying-glass");
    }
}

void AddressBarIcons::ShowAddressBarSearchEngineIcon(SearchEngines engine)
{
    // Raised even when the kept favicon is used below, so an older load cannot replace it: with
    // Google kept, Yahoo asked as 2 and Google again as 3, Yahoo's answer for 2 is dropped.
    const int requestId = ++m_searchIconRequestId;
    m_pageFavicon->hide();
    if (m_searchEngineFavicon && m_searchEngineFaviconEngine == engine) {
        ShowEngineFavicon();
        return;
    }
    m_engineFavicon->setPixmap(QPixmap());
    m_engineFavicon->hide();
    m_engineIcon->SetIcon(CursorIconCatalog::Shared().NormalizeIcon(GetSearchEngineFontAwesomeIcon(engine)));
    m_engineIcon->show();
    LoadSearchEngineFavicon(engine, requestId);
}

void AddressBarIcons::ShowAddressBarFaviconOrFallback()
{
    m_engineFavicon->hide();
    m_engineFavicon->setPixmap(QPixmap());
    // The pixmap, not the label's visibility, tells whether the page has a favicon: a search hides
    // the label but leaves its pixmap.
    if (m_pageFavicon->pixmap().isNull()) {
        m_engineIcon->SetIcon(CursorIconCatalog::Shared().NormalizeIcon(GlobeIcon));
        m_engineIcon->show();
        m_pageFavicon->hide();
    } else {
        m_engineIcon->hide();
        m_pageFavicon->show();
    }
}

void AddressBarIcons::SetPageFavicon(const std::optional<QImage>& image)
{
    if (image)
        m_pageFavicon->setPixmap(QPixmap::fromImage(
            image->scaled(m_faviconSide, m_faviconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        m_pageFavicon->setPixmap(QPixmap());
}

QString AddressBarIcons::ShownIconValue() const
{
    // isHidden() reads the explicit hide state, so the answer holds even while the window is not
    // on screen.
    if (!m_pageFavicon->isHidden())
        return QStringLiteral("favicon");
    if (!m_engineFavicon->isHidden())
        return QStringLiteral("engine-favicon");
    return m_engineIcon->Icon();
}

void AddressBarIcons::LoadSearchEngineFavicon(SearchEngines engine, int requestId)
{
    if (!m_loader)
        return;
    QFuture<std::optional<QImage>> favicon = m_loader(SearchEngineUtilities::GetHomeUrl(engine));
    QPointer<AddressBarIcons> self(this);
    favicon.then(this, [self, engine, requestId](const std::optional<QImage>& image) {
        if (!self || !image || image->isNull())
            return;  // no icon: the engine's symbol stays
        const QImage bitmap = *image;
        UiDispatcher::Post(self, [self, engine, requestId, bitmap] {
            if (!self || requestId != self->m_searchIconRequestId)
                return;  // asked again meanwhile: that request decides
            self->m_searchEngineFaviconEngine = engine;
            self->m_searchEngineFavicon = bitmap;
            // Going back to the page icon does not raise the request number, so an answer can
            // still arrive after the search has ended. It is kept for the next search, and this
            // callback decides whether it shows now.
            if (self->m_stillSearching && self->m_stillSearching(engine))
                self->ShowEngineFavicon();
        }, UiPriority::Background);
    }).onFailed(this, [] {
        // A failed download leaves the engine's symbol in place.
    });
}

// Needs m_searchEngineFavicon to be set, which both callers ensure. The aspect ratio is kept: 64
// by 32 with a side of 16 becomes 16 by 8.
void AddressBarIcons::ShowEngineFavicon()
{
    m_engineFavicon->setPixmap(QPixmap::fromImage(
        m_searchEngineFavicon->scaled(m_faviconSide, m_faviconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_engineFavicon->show();
    m_engineIcon->hide();
    m_pageFavicon->hide();
}

} // namespace qzo
