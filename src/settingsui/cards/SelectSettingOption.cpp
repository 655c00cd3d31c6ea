#include "settingsui/cards/SelectSettingOption.h"

namespace qzo {

SelectSettingOption::SelectSettingOption(QString label, QString fallbackIcon, QObject* parent)
    : QObject(parent)
    , m_label(std::move(label))
    , m_fallbackIcon(std::move(fallbackIcon))
{
}

void SelectSettingOption::SetIconBitmapInstance(const QPixmap& bitmap)
{
    if (bitmap.cacheKey() == m_bitmap.cacheKey() || (bitmap.isNull() && m_bitmap.isNull()))
        return;
    m_bitmap = bitmap;
    RaisePropertyChanged(QStringLiteral("IconBitmapInstance"));
    RaisePropertyChanged(QStringLiteral("HasIconBitmapBoolean"));
    RaisePropertyChanged(QStringLiteral("ShowFallbackBoolean"));
}

} // namespace qzo
