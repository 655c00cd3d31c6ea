/*
 * Looks up texts by key, puts the headers on a sub-page and copies accent and standard cursor from
 * the record into a picker look.
 */
#include "settingsui/views/CommonPageSupport.h"

#include "core/AppConfig.h"
#include "core/icons/CursorIconCatalog.h"
#include "core/languages/LanguageUtilities.h"
#include "settingsui/views/SettingsControl.h"

#include <QLabel>

namespace qzo {

QString CommonPageSupport::Text(const char* key)
{
    return LanguageUtilities::GetTranslation(QString::fromLatin1(key));
}

void CommonPageSupport::AddSubPageHeaders(SettingsControl& panel, const char* titleKey, const char* groupKey)
{
    panel.AddCommonSubSectionHeader(Text(titleKey), QStringLiteral("fa-solid fa-arrow-left"));
    // A null key leaves the group header out; the controls page does so because its reset card
    // comes before its first group.
    if (groupKey)
        panel.AddContent(panel.CreateHeaderTextBlock(Text(groupKey), QStringLiteral("GroupHeader"), true));
}

SelectSettingCard::PickerLook CommonPageSupport::PickerLookOf(const AppConfig& settings)
{
    SelectSettingCard::PickerLook look;
    look.Accent = settings.GlobalAccentColor;
    // Normalized here, so the look does not carry the raw name from the record.
    look.CursorIcon = CursorIconCatalog::Shared().NormalizeIcon(settings.StandardCursorIcon);
    look.CursorAccent = settings.StandardCursorAccentColor;
    look.CursorScale = settings.StandardCursorScale;
    look.CursorFrameEnabled = settings.StandardCursorFrameEnabled;
    return look;
}

} // namespace qzo
