/*
 * Each call decides anew between the member and the process-wide object, so a member set or
 * cleared later takes effect at once. The two pointers are borrowed: their objects must outlive
 * every reference handed out here.
 */
#include "settingsui/views/SettingsPanelServices.h"

#include "core/dialogs/NativeCommonDialogUtilities.h"
#include "core/icons/CursorIconCatalog.h"
#include "core/search/FaviconCache.h"

namespace qzo {

NativeCommonDialogUtilities& SettingsPanelServices::DialogsOrShared() const
{
    return Dialogs ? *Dialogs : NativeCommonDialogUtilities::Shared();
}

CursorIconCatalog& SettingsPanelServices::IconsOrShared() const
{
    return Icons ? *Icons : CursorIconCatalog::Shared();
}

QFuture<std::optional<QImage>> SettingsPanelServices::GetFaviconForOriginAsync(const QString& address) const
{
    if (FetchFavicon)
        return FetchFavicon(address);
    return FaviconCache::Shared().GetFaviconForOriginAsync(address);
}

} // namespace qzo
