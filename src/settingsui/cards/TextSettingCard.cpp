/*
 * Shows one text value in a borderless line edit inside a separately painted frame and passes its
 * changes on as a signal. Setup fills the texts and names; typing then goes straight from the line
 * edit to TextValueChanged. ApplyInputColors is the one place that colours the box. It runs again
 * when the box is shown, gets another parent, is set up or has its cursor changed, so it has to be
 * cheap to repeat.
 */
#include "settingsui/cards/TextSettingCard.h"

#include "core/cursors/CursorStateUtilities.h"
#include "core/icons/FontAwesomeIcon.h"
#include "settingsui/cards/BrushBox.h"
#include "settingsui/cards/ReadableColors.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace qzo {

namespace {

// The text box draws no frame of its own; the rounded "ValueInputFrame" around it is the only one.
class ValueInputBox : public QLineEdit
{
public:
    using ApplyColors = std::function<void()>;
    // Only stores the callback. It must not run here, because the card's m_box, which the callback
    // uses, is assigned after this constructor returns.
    ValueInputBox(QWidget* parent, ApplyColors apply) : QLineEdit(parent), m_apply(std::move(apply)) {}

protected:
    bool event(QEvent* event) override
    {
        // The brushes are looked up with the box as the starting point, so their colours are taken
        // again once it is shown or sits under another parent.
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
            m_apply();
        return QLineEdit::event(event);
    }

private:
    ApplyColors m_apply;
};

} // namespace

TextSettingCard::TextSettingCard(QWidget* parent)
    : SettingCard(SettingCardBorder::Kind::Plain, parent)
{
    AddIconAndTitle(m_icon, m_title);
    m_icon->SetIcon(QStringLiteral("fa-solid fa-link"));

    auto* frame = new BrushBox(QStringLiteral("SettingsInputBackgroundBrush"), QStringLiteral("CardBorderBrush"), 2, 12, CardBorder());
    frame->setProperty("StyleClass", QStringLiteral("ValueInputFrame"));
    frame->SetControlBorder(true);
    // At this least width the side margins of 18 leave at most 520 - 36 = 484 for the box.
    frame->setMinimumWidth(520);
    frame->setFixedHeight(56);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(18, 0, 18, 0);
    m_box = new ValueInputBox(frame, [this] { ApplyInputColors(); });
    m_box->setObjectName(QStringLiteral("ValueTextBox"));
    m_box->setProperty("StyleClass", QStringLiteral("ValueInput"));
    m_box->setFrame(false);
    // Otherwise macOS may draw its own focus ring around the box, inside the rounded frame.
    m_box->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_box->setFocusPolicy(Qt::StrongFocus);
    m_box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_box->setCursor(CursorStateUtilities::TextCursor());
    SettingCardLook::SetTextStyle(m_box, 22, 600);
    frameLayout->addWidget(m_box, 1, Qt::AlignVCenter);
    ContentGrid()->addWidget(frame, 0, 2, Qt::AlignVCenter);

    connect(m_box, &QLineEdit::textChanged, this, [this](const QString& text) {
        // A null string is sent as an empty one, so listeners need not tell the two apart.
        Q_EMIT TextValueChanged(this, text.isNull() ? QStringLiteral("") : text);
    });
}

void TextSettingCard::ApplyInputColors()
{
    // Starts from the present palette, so the roles not set below keep their colours.
    QPalette palette = m_box->palette();
    const QColor background = SettingCardLook::BrushColor(m_box, QStringLiteral("SettingsInputBackgroundBrush"), Qt::white);
    // The typed text stays readable on the box (a scheme's pale foreground on the white box).
    const QColor foreground = ReadableColors::Strengthened(
        SettingCardLook::BrushColor(m_box, QStringLiteral("SettingsInputForegroundBrush"), QColor(0x11, 0x11, 0x11)),
        {background}, ReadableColors::NormalTextRatio);
    // The fallback is written alpha first: 0x33 is 51 of 255, so the selection is about a fifth
    // opaque and the box shows through.
    const QColor selection = SettingCardLook::BrushColor(m_box, QStringLiteral("SettingsInputSelectionBrush"), QColor::fromRgba(0x3355A012));
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, foreground);
    palette.setColor(QPalette::Highlight, selection);
    // Selected text keeps the foreground colour.
    palette.setColor(QPalette::HighlightedText, foreground);
    m_box->setPalette(palette);
    // Also in the box's own style sheet: under a style-sheeted container (the browser window's
    // magnifier) the toolkit does not keep a widget's own palette when it styles the tree again,
    // and the box fell back to the white base under the scheme's light text.
    const auto rgba = [](const QColor& color) {
        // Alpha is given from 0 to 255 like the other channels; the fallback selection becomes
        // "rgba(85, 160, 18, 51)".
        return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
    };
    const QString sheet = QStringLiteral("QLineEdit { color: %1; background: %2; border: none; selection-background-color: %3;"
                                         " selection-color: %1; }")
                              .arg(rgba(foreground), rgba(background), rgba(selection));
    // Setting a style sheet styles the box anew even when the text is the same, so an equal one is
    // skipped.
    if (m_box->styleSheet() != sheet)
        m_box->setStyleSheet(sheet);
}

void TextSettingCard::Setup(const QString& title, const QString& icon, const QString& text, const QString& placeholder,
                            const QString& automationName)
{
    m_title->setText(title);
    // This raises TextValueChanged when the text differs from the one shown, so a listener
    // connected before Setup hears of it too.
    m_box->setText(text);
    m_box->setPlaceholderText(placeholder);
    SettingCardLook::SetNormalizedIcon(m_icon, icon);
    // An omitted name is null and takes the title; an empty non-null name is kept.
    const QString name = automationName.isNull() ? title : automationName;
    CardBorder()->setAccessibleName(name);
    m_title->setAccessibleName(title);
    m_box->setAccessibleName(name);
    ApplyInputColors();
}

void TextSettingCard::ApplyApplicationCursor(bool on)
{
    ApplyOwnCursor(on);
    CursorStateUtilities::ApplyCursor(CardBorder(), on);
    // The box has a cursor of its own, which a change on the frame around it does not reach.
    CursorStateUtilities::ApplyCursor(m_box, on, CursorStateUtilities::TextCursor());
    ApplyInputColors();
}

} // namespace qzo
