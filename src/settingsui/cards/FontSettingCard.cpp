/*
 * Shows a font sample, two texts and two icon buttons on a clickable card. The constructor lays
 * them out in the three columns of the content grid and connects each click source to its own
 * signal, which carries the card as sender. Setup then fills everything for one slot and may be
 * called again, as it sets each value anew. The card does not change its own texts, font or active
 * state on a click; that is left to whoever receives the signal.
 */
#include "settingsui/cards/FontSettingCard.h"

#include "core/cursors/CursorStateUtilities.h"
#include "core/languages/LanguageUtilities.h"
#include "core/visuals/SettingsVisualUtilities.h"
#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/CardIconButton.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace qzo {

FontSettingCard::FontSettingCard(QWidget* parent)
    : SettingCard(SettingCardBorder::Kind::Clickable, parent)
{
    auto* box = new BrushBox(QStringLiteral("SettingsIconPanelBrush"), QStringLiteral("CardBorderBrush"), 2, 8, CardBorder());
    box->setObjectName(QStringLiteral("VisualBox"));
    box->setFixedSize(100, 100);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    m_iconText = new QLabel(QStringLiteral("A"), box);
    m_iconText->setObjectName(QStringLiteral("IconText"));
    m_iconText->setAlignment(Qt::AlignCenter);
    m_iconText->setProperty("ForegroundBrush", QStringLiteral("ApplicationAccentBrush"));
    SettingCardLook::SetTextStyle(m_iconText, 64, 400);
    boxLayout->addWidget(m_iconText, 0, Qt::AlignCenter);
    ContentGrid()->addWidget(box, 0, 0, Qt::AlignVCenter);
    // The 100 repeats the fixed width of the box above, so a new box size has to be entered here
    // too.
    SetVisualColumnWidth(100 + 64);

    auto* texts = new QWidget(CardBorder());
    auto* textsLayout = new QHBoxLayout(texts);
    textsLayout->setContentsMargins(0, 0, 0, 0);
    textsLayout->setSpacing(32);
    m_number = SettingCardLook::CreateTitleText(texts);
    m_number->setObjectName(QStringLiteral("NumberLabel"));
    m_number->setWordWrap(false);
    m_title = SettingCardLook::CreateTitleText(texts);
    textsLayout->addWidget(m_number, 0, Qt::AlignVCenter);
    // The title takes the stretch, so it gets the spare width while the number keeps to its own
    // size on one line.
    textsLayout->addWidget(m_title, 1, Qt::AlignVCenter);
    ContentGrid()->addWidget(texts, 0, 1, Qt::AlignVCenter);

    auto* buttons = new QWidget(CardBorder());
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(24);
    m_edit = new CardIconButton(QStringLiteral("fa-solid fa-pen"), buttons);
    m_edit->setObjectName(QStringLiteral("EditButton"));
    m_clear = new CardIconButton(QStringLiteral("fa-solid fa-trash"), buttons);
    m_clear->setObjectName(QStringLiteral("ClearButton"));
    // Gives the trash button a brush of its own, unlike the pen button beside it.
    m_clear->SetFixedForegroundBrush(QStringLiteral("SettingsDangerBrush"));
    // Stays hidden until Setup is told that the slot is clearable.
    m_clear->hide();
    buttonsLayout->addWidget(m_edit, 0, Qt::AlignVCenter);
    buttonsLayout->addWidget(m_clear, 0, Qt::AlignVCenter);
    ContentGrid()->addWidget(buttons, 0, 2, Qt::AlignVCenter);

    CardBorder()->setCursor(CursorStateUtilities::HandCursor());
    // The icon buttons take their own clicks, so the frame reports only clicks elsewhere.
    connect(CardBorder(), &QAbstractButton::clicked, this, [this] { Q_EMIT CardClicked(this); });
    connect(m_edit, &QAbstractButton::clicked, this, [this] { Q_EMIT EditClicked(this); });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { Q_EMIT ClearClicked(this); });
}

// An absent family and an empty one are treated alike: both show the sample in the default
// families. The active argument replaces whatever an earlier SetIsActiveBoolean call had set.
void FontSettingCard::Setup(const QString& number, const QString& title, const std::optional<QString>& family,
                            bool active, bool clearable)
{
    m_number->setText(number);
    m_title->setText(title);
    m_iconText->setText(QStringLiteral("Aa"));
    // Starting from the label's present font keeps the size and weight given by SetTextStyle; only
    // the family list is replaced, so nothing of the previous slot's family remains.
    QFont font = m_iconText->font();
    if (family && !family->isEmpty())
        font.setFamilies({*family});
    else
        font.setFamilies(SettingsVisualUtilities::DefaultFontFamilies());
    m_iconText->setFont(font);
    SetIsActiveBoolean(active);
    m_edit->show();
    m_clear->setVisible(clearable);
    // The buttons carry only icons, so their spoken names join the action with the slot: number
    // "B" and title "Arial" give "B Arial" for the card, and the translated action followed by "B
    // Arial" for each button.
    const QString label = number + QLatin1Char(' ') + title;
    CardBorder()->setAccessibleName(label);
    m_number->setAccessibleName(number);
    m_title->setAccessibleName(title);
    m_edit->setAccessibleName(LanguageUtilities::GetTranslation(QStringLiteral("SettingsOpen")) + QLatin1Char(' ') + label);
    m_clear->setAccessibleName(LanguageUtilities::GetTranslation(QStringLiteral("SettingsResetButton")) + QLatin1Char(' ')
                               + label);
}

// The flag answers IsActiveBoolean while the style class on the border carries the state to the
// styling, so both have to change together here.
void FontSettingCard::SetIsActiveBoolean(bool active)
{
    m_active = active;
    if (active)
        CardBorder()->AddStyleClass(QStringLiteral("Active"));
    else
        CardBorder()->RemoveStyleClass(QStringLiteral("Active"));
}

// The border and both buttons are handled one by one, each with the hand cursor; a further
// clickable part would need its own call.
void FontSettingCard::ApplyApplicationCursor(bool on)
{
    ApplyOwnCursor(on);
    CursorStateUtilities::ApplyCursor(CardBorder(), on, CursorStateUtilities::HandCursor());
    CursorStateUtilities::ApplyCursor(m_edit, on, CursorStateUtilities::HandCursor());
    CursorStateUtilities::ApplyCursor(m_clear, on, CursorStateUtilities::HandCursor());
}

} // namespace qzo
