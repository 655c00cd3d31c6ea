#pragma once

#include <QFuture>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace qzo {

class CursorIconCatalog;
class NativeCommonDialogUtilities;

// What the settings pages use beyond the settings record: the colour and font dialogs, the icon
// catalogue of the cursor-icon picker and the favicons of the search page. An empty member
// stands for the process-wide one; tests put stand-ins in.
struct SettingsPanelServices
{
    using FaviconFetch = std::function<QFuture<std::optional<QImage>>(const QString& address)>;

    NativeCommonDialogUtilities* Dialogs = nullptr;
    CursorIconCatalog* Icons = nullptr;
    FaviconFetch FetchFavicon;

    NativeCommonDialogUtilities& DialogsOrShared() const;
    CursorIconCatalog& IconsOrShared() const;
    QFuture<std::optional<QImage>> GetFaviconForOriginAsync(const QString& address) const;
};

} // namespace qzo
