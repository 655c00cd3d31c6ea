#pragma once

#include "core/SettingsEnums.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLabel;

namespace qzo {

class FontAwesomeIcon;

// The icon in front of the address bar's text: the page's favicon, the globe when the page has
// none, or, while the typed text will be searched, the search engine's own favicon, with the
// engine's symbol standing in until that favicon has come (typing never waits for the network).
// UI thread only.
class AddressBarIcons : public QObject
{
    Q_OBJECT

public:
    // Answers the favicon of an address's origin; a finished future without image when none.
    using FaviconLoader = std::function<QFuture<std::optional<QImage>>(const QString& address)>;
    // Whether the engine's favicon that just arrived is still wanted on screen.
    using StillSearching = std::function<bool(SearchEngines engine)>;

    // Favicons are drawn in a square of faviconSide pixels.
    AddressBarIcons(QLabel* pageFavicon, QLabel* engineFavicon, FontAwesomeIcon* engineIcon, int faviconSide,
                    FaviconLoader loader, StillSearching stillSearching, QObject* parent = nullptr);

    // The favicon loader of the process: the shared favicon cache.
    static FaviconLoader SharedFaviconCacheLoader();

    void ShowAddressBarSearchEngineIcon(SearchEngines engine);
    void ShowAddressBarFaviconOrFallback();
    // The page's favicon, shown by ShowAddressBarFaviconOrFallback; none empties it.
    void SetPageFavicon(const std::optional<QImage>& image);

    // "favicon" (the page's), "engine-favicon" (the search engine's), or the icon value shown.
    QString ShownIconValue() const;

    static QString GetSearchEngineFontAwesomeIcon(SearchEngines engine);

private:
    void LoadSearchEngineFavicon(SearchEngines engine, int requestId);
    void ShowEngineFavicon();

    QPointer<QLabel> m_pageFavicon;
    QPointer<QLabel> m_engineFavicon;
    QPointer<FontAwesomeIcon> m_engineIcon;
    int m_faviconSide;
    FaviconLoader m_loader;
    StillSearching m_stillSearching;
    int m_searchIconRequestId = 0;
    std::optional<SearchEngines> m_searchEngineFaviconEngine;
    std::optional<QImage> m_searchEngineFavicon;
};

} // namespace qzo
