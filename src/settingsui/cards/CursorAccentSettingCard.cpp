/*
 * Shows one colour as a tinted icon and a swatch and lets the user pick another. The constructor
 * builds the parts; Setup fills in the texts and passes the colours on to UpdatePreview, which
 * keeps the current one in m_color. A click on the swatch button opens the dialog at m_color, and
 * a chosen colour leaves only through AccentColorChanged. Icon and swatch therefore keep the old
 * colour until UpdatePreview is called again.
 */
#include "settingsui/cards/CursorAccentSettingCard.h"

#include "core/cursors/CursorStateUtilities.h"
#include "core/dialogs/NativeCommonDialogUtilities.h"
#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/CardColorDialog.h"
#include "settingsui/cards/ColorSwatch.h"
#include "settingsui/cards/ColorValueButton.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace qzo {

CursorAccentSettingCard::CursorAccentSettingCard(QWidget* parent)
    : SettingCard(SettingCardBorder::Kind::Plain, parent)
{
    AddIconAndTitle(m_icon, m_title);
    m_icon->setObjectName(QStringLiteral("PreviewIcon"));
    // An invalid QVariant removes a dynamic property, so no brush name stays on the icon beside
    // the colour that is set on it directly.
    m_icon->setProperty("ForegroundBrush", QVariant());  // coloured by UpdatePreview
    m_icon->SetForeground(m_color.ToQColor());

    auto* stack = new QWidget(CardBorder());
    auto* stackLayout = new QHBoxLayout(stack);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    stackLayout->setSpacing(24);
    m_label = new QLabel(stack);
    m_label->setObjectName(QStringLiteral("AccentLabel"));
    m_label->setProperty("ForegroundBrush", QStringLiteral("SettingsMutedBrush"));
    SettingCardLook::SetTextStyle(m_label, 24, 400);
    stackLayout->addWidget(m_label, 0, Qt::AlignVCenter);
    auto* frame = new BrushBox(QStringLiteral("SettingsSurfaceBrush"), QStringLiteral("SettingsForegroundBrush"), 3, 8, stack);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(5, 5, 5, 5);
    m_button = new ColorValueButton(frame);
    m_button->setObjectName(QStringLiteral("AccentColorButton"));
    m_button->setProperty("FocusMarkAround", QVariant::fromValue<QObject*>(frame));
    // FocusMarkOverlay reads the radius from the widget it outlines. That is the frame named in
    // FocusMarkAround, so the property belongs on the frame and not on the button.
    frame->setProperty("FocusMarkRadius", 8);
    // Created without a parent; SetContent below makes it a child of the button, which then owns
    // it.
    m_display = new ColorSwatch(m_color);
    m_display->setObjectName(QStringLiteral("AccentColorDisplay"));
    m_display->SetCornerRadius(4);
    m_button->SetContent(m_display);
    frameLayout->addWidget(m_button, 0, Qt::AlignVCenter);
    stackLayout->addWidget(frame, 0, Qt::AlignVCenter);
    ContentGrid()->addWidget(stack, 0, 2, Qt::AlignVCenter);

    connect(m_button, &QAbstractButton::clicked, this, [this] { OpenColorPickerDialog(); });
}

void CursorAccentSettingCard::Setup(const QString& title, const QString& description, const QString& icon, Color color,
                                    std::optional<Color> iconColor)
{
    m_title->setText(title);
    m_label->setText(description);
    CardBorder()->setAccessibleName(title);
    m_title->setAccessibleName(title);
    m_button->setAccessibleName(description);
    m_label->setAccessibleName(description);
    UpdatePreview(icon, color, iconColor);
}

void CursorAccentSettingCard::UpdatePreview(const QString& icon, Color color, std::optional<Color> iconColor)
{
    // The dialog starts from this value, so it follows the swatch and not the icon: with a red
    // colour and a grey icon colour, the next dialog opens at red.
    m_color = color;
    SettingCardLook::SetNormalizedIcon(m_icon, icon);
    m_icon->SetForeground(iconColor.value_or(color).ToQColor());
    m_display->SetSwatchColor(color);
}

void CursorAccentSettingCard::OpenColorPickerDialog()
{
    // Dialogs given through SetCommonDialogs are held by plain pointer, so they must still exist
    // when the swatch button is clicked.
    NativeCommonDialogUtilities& dialogs = m_dialogs ? *m_dialogs : NativeCommonDialogUtilities::Shared();
    // An empty result emits nothing, and m_color is left alone in both cases.
    if (const std::optional<Color> chosen = CardColorDialog::Show(this, dialogs, m_color))
        Q_EMIT AccentColorChanged(this, *chosen);
}

void CursorAccentSettingCard::ApplyApplicationCursor(bool on)
{
    ApplyPlainCardCursor(on, m_button);
}

} // namespace qzo
