#include "settingsui/cards/SettingCardLook.h"

#include "core/icons/CursorIconCatalog.h"
#include "core/icons/FontAwesomeIcon.h"
#include "core/visuals/ResourceDictionary.h"
#include "settingsui/cards/BrushBox.h"

#include <QHBoxLayout>
#include <QLabel>

#include <exception>

namespace qzo {

namespace {

struct DefaultBrush
{
    const char* key;
    QRgb argb;
};

constexpr DefaultBrush DefaultBrushes[] = {
    {"SettingsMutedBrush", 0xFF707070},
    {"CardBorderBrush", 0xFFE0E0E0},
    {"SettingsForegroundBrush", 0xFF333333},
    {"SettingsSurfaceBrush", 0xFFFFFFFF},
    {"CardBackgroundBrush", 0xFFF9F9F9},
    {"CardHoverBrush", 0xFFF5F5F5},
    {"CardActiveBrush", 0xFFF2FFF2},
    {"SettingsIconPanelBrush", 0xFFF9F9F9},
    {"SettingsDangerBrush", 0xFFC62828},
    {"SettingsInputBackgroundBrush", 0xFFFFFFFF},
    {"SettingsInputForegroundBrush", 0xFF111111},
    {"SettingsInputSelectionBrush", 0x3355A012},
};

} // namespace

void SettingCardLook::ApplyDefaultBrushes(QWidget* widget)
{
    ResourceDictionary& resources = ResourceDictionary::Ensure(widget);
    for (const DefaultBrush& brush : DefaultBrushes)
        resources.SetBrush(QString::fromLatin1(brush.key), QColor::fromRgba(brush.argb));
}

QColor SettingCardLook::BrushColor(const QWidget* widget, const QString& key, const QColor& fallback)
{
    if (const BrushResource* brush = ResourceDictionary::FindBrush(widget, key))
        return brush->Color();
    return fallback;
}

Color SettingCardLook::RetrieveAccentColor(const QWidget* widget)
{
    const QColor fallback = Color::FromArgb(FallbackAccentArgb).ToQColor();
    return Color::FromQColor(BrushColor(widget, QStringLiteral("ApplicationAccentBrush"), fallback));
}

Color SettingCardLook::RetrieveMutedColor(const QWidget* widget)
{
    const QColor fallback = Color::FromArgb(FallbackMutedArgb).ToQColor();
    return Color::FromQColor(BrushColor(widget, QStringLiteral("SettingsMutedBrush"), fallback));
}

void SettingCardLook::SetTextStyle(QWidget* label, int pixelSize, int weight)
{
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
}

void SettingCardLook::SetTextColor(QWidget* label, const QColor& color)
{
    QPalette palette = label->palette();
    if (palette.color(QPalette::WindowText) == color && palette.isBrushSet(QPalette::Active, QPalette::WindowText))
        return;
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}

QWidget* SettingCardLook::CreateVisualBox(QWidget* parent, FontAwesomeIcon*& icon)
{
    auto* box = new BrushBox(QStringLiteral("SettingsIconPanelBrush"), QStringLiteral("CardBorderBrush"), 2, 8, parent);
    box->setObjectName(QStringLiteral("VisualBox"));
    box->setFixedSize(100, 100);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    icon = new FontAwesomeIcon(QStringLiteral("fa-solid fa-circle"), box);
    icon->setObjectName(QStringLiteral("CardIcon"));
    icon->SetFontSize(48);
    layout->addWidget(icon, 0, Qt::AlignCenter);
    return box;
}

QLabel* SettingCardLook::CreateTitleText(QWidget* parent)
{
    auto* title = new QLabel(parent);
    title->setObjectName(QStringLiteral("TitleText"));
    title->setWordWrap(true);
    title->setProperty("ForegroundBrush", QStringLiteral("SettingsForegroundBrush"));
    SetTextStyle(title, 32, 600);
    return title;
}

void SettingCardLook::RefreshBrushedTexts(QWidget* root)
{
    if (!root)
        return;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        const QString key = widget->property("ForegroundBrush").toString();
        if (key.isEmpty())
            continue;
        const QColor fallback = key == QStringLiteral("ApplicationAccentBrush")
                                    ? Color::FromArgb(FallbackAccentArgb).ToQColor()
                                    : widget->palette().color(QPalette::WindowText);
        const QColor color = BrushColor(widget, key, fallback);
        if (auto* icon = qobject_cast<FontAwesomeIcon*>(widget)) {
            if (icon->Foreground().color() != color)
                icon->SetForeground(color);
        } else {
            SetTextColor(widget, color);
        }
    }
}

void SettingCardLook::SetNormalizedIcon(FontAwesomeIcon* icon, const QString& value)
{
    try {
        icon->SetValue(CursorIconCatalog::Shared().NormalizeIcon(value));
    } catch (const std::exception&) {
        icon->SetValue(QString());
    }
}

} // namespace qzo
