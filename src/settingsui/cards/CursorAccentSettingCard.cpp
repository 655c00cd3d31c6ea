#include "settingsui/cards/CursorAccentSettingCard.h"

#include "core/cursors/CursorStateUtilities.h"
#include "core/dialogs/NativeCommonDialogUtilities.h"
#include "core/icons/FontAwesomeIcon.h"
#include "core/listeners/ISettingsPanelOwner.h"
#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>

namespace qzo {

CursorAccentSettingCard::CursorAccentSettingCard(NativeCommonDialogUtilities* dialogs, QWidget* parent)
    : SettingCard(SettingCardBorder::Kind::Plain, parent)
    , m_dialogs(dialogs)
{
    AddIconAndTitle(m_icon, m_title);
    m_icon->setObjectName(QStringLiteral("PreviewIcon"));
    m_icon->SetIcon(QStringLiteral("fa-solid fa-circle"));
    m_title->setObjectName(QStringLiteral("TitleText"));

    auto* right = new QWidget(CardBorder());
    auto* row = new QHBoxLayout(right);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    m_label = new QLabel(right);
    m_label->setObjectName(QStringLiteral("AccentLabel"));
    m_label->setProperty("ForegroundBrush", QStringLiteral("SettingsMutedBrush"));
    SettingCardLook::SetTextStyle(m_label, 24, 400);
    row->addWidget(m_label, 0, Qt::AlignVCenter);

    auto* swatchFrame = new BrushBox(QStringLiteral("SettingsSurfaceBrush"), QStringLiteral("SettingsForegroundBrush"), 3, 8, right);
    auto* frameLayout = new QHBoxLayout(swatchFrame);
    frameLayout->setContentsMargins(2 + 3, 2 + 3, 2 + 3, 2 + 3);
    auto* button = new QPushButton(swatchFrame);
    button->setFlat(true);
    m_button = button;
    m_button->setObjectName(QStringLiteral("AccentColorButton"));
    m_button->setFixedSize(80, 60);
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    auto* buttonLayout = new QHBoxLayout(m_button);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_display = new QWidget(m_button);
    m_display->setObjectName(QStringLiteral("AccentColorDisplay"));
    m_display->setAttribute(Qt::WA_StyledBackground);
    m_display->setAttribute(Qt::WA_TransparentForMouseEvents);
    buttonLayout->addWidget(m_display);
    frameLayout->addWidget(m_button);
    row->addWidget(swatchFrame, 0, Qt::AlignVCenter);
    ContentGrid()->addWidget(right, 0, 2, Qt::AlignVCenter);

    m_button->setCursor(CursorStateUtilities::HandCursor());
    connect(m_button, &QAbstractButton::clicked, this, [this] { OpenColorPickerDialog(); });
    UpdatePreview(QStringLiteral("fa-solid fa-circle"), m_color, std::nullopt);
    m_icon->setProperty("ForegroundBrush", QStringLiteral("ApplicationAccentBrush"));
}

void CursorAccentSettingCard::Setup(const QString& title, const QString& description, const QString& icon,
                                    Color color, std::optional<Color> iconColor)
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
    m_color = color;
    SettingCardLook::SetNormalizedIcon(m_icon, icon);
    // The icon keeps the colour given here; the palette no longer recolours it.
    m_icon->setProperty("ForegroundBrush", QVariant());
    m_icon->SetForeground(iconColor.value_or(color).ToQColor());
    m_displayColor = color.ToQColor();
    m_display->setStyleSheet(QStringLiteral("#AccentColorDisplay { background: %1; border-radius: 4px; }")
                                 .arg(m_displayColor.name(QColor::HexArgb)));
}

void CursorAccentSettingCard::OpenColorPickerDialog()
{
    auto* owner = dynamic_cast<ISettingsPanelOwner*>(window());
    QWidget* ownerWindow = owner ? window() : nullptr;
    NativeCommonDialogUtilities& dialogs = m_dialogs ? *m_dialogs : NativeCommonDialogUtilities::Shared();
    QColor chosen;
    const bool confirmed = dialogs.TryShowColorDialog(ownerWindow, m_color.ToQColor(), chosen);
    if (owner)
        owner->RestoreApplicationInteractionAfterPopup();
    if (confirmed && isSignalConnected(QMetaMethod::fromSignal(&CursorAccentSettingCard::AccentColorChanged)))
        Q_EMIT AccentColorChanged(this, Color::FromQColor(chosen));
}

void CursorAccentSettingCard::ApplyApplicationCursor(bool on)
{
    ApplyPlainCardCursor(on, m_button);
}

} // namespace qzo
