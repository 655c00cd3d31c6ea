/*
 * Builds the card of a colour scheme and turns clicks on its parts into signals. The constructor
 * creates the panels for both kinds of scheme in one grid cell, and Setup shows one of them
 * depending on the advanced text. Colours flow in through UpdateColors, or through
 * UpdateAdvancedRulePreview for an advanced scheme, and a picked colour flows out as a signal
 * without being stored here. Setup ends up in UpdateColors, which puts the split preview back, so
 * the rule preview has to be filled after Setup.
 */
#include "settingsui/cards/ColorSettingCard.h"

#include "core/cursors/CursorStateUtilities.h"
#include "core/dialogs/NativeCommonDialogUtilities.h"
#include "settingsui/cards/CardColorDialog.h"
#include "settingsui/cards/CardToggleSwitch.h"
#include "settingsui/cards/ColorSchemePreviewBox.h"
#include "settingsui/cards/ColorSwatch.h"
#include "settingsui/cards/ColorValueButton.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>

#include <cmath>

namespace qzo {

namespace {

// Between a colour label and its swatch, and between the foreground pair and the background pair.
constexpr int LabelGap = 24;
constexpr int PairGap = 48;

constexpr double SubstituteSwatchWeight = 0.18;
constexpr double SubstituteSwatchStep = 0.08;

QLabel* CreateColorLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setProperty("ForegroundBrush", QStringLiteral("SettingsMutedBrush"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SettingCardLook::SetTextStyle(label, 24, 400);
    return label;
}

// A swatch frame: border 3, radius 8, no padding, holding a 80 x 60 swatch button.
ColorSwatch* CreateColorFrame(QWidget* parent, ColorValueButton*& button)
{
    auto* frame = new ColorSwatch(Color::FromArgb(0), parent);
    // ColorSwatch turns mouse events off for itself, and Qt applies that attribute to child
    // widgets too. Without this reset the button inside the frame would get no clicks.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    frame->setFixedSize(80 + 6, 60 + 6);  // the button and the frame's border of 3 all round
    frame->SetCornerRadius(8);
    frame->SetBorder(3, Color::FromArgb(0xFF333333));
    // UpdateColors gives the border the scheme's own colour, which may be close to the card behind
    // it. This flag lets the swatch draw another outline colour in that case.
    frame->SetReadableBorder(true);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(3, 3, 3, 3);
    button = new ColorValueButton(frame);
    button->setProperty("FocusMarkAround", QVariant::fromValue<QObject*>(frame));
    frame->setProperty("FocusMarkRadius", 8);
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return frame;
}

QSpacerItem* FixedGap(int width)
{
    return new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

} // namespace

ColorSettingCard::ColorSettingCard(QWidget* parent)
    : SettingCard(SettingCardBorder::Kind::Clickable, parent)
    , m_switchPart(CardBorder())
{
    QGridLayout* grid = ContentGrid();
    grid->setColumnStretch(1, 0);
    // The third column, which holds the colour panels, takes all the spare width and so pushes the
    // switch to the right edge.
    grid->setColumnStretch(2, 1);
    m_visualBox = new ColorSchemePreviewBox(CardBorder());
    grid->addWidget(m_visualBox, 0, 0, Qt::AlignVCenter);
    SetVisualColumnWidth(100 + 48);
    m_number = SettingCardLook::CreateTitleText(CardBorder());
    m_number->setObjectName(QStringLiteral("NumberLabel"));
    m_number->setWordWrap(false);
    // The margin is 64 less ColumnGap, so that together with a column gap of that width it makes
    // 64.
    m_number->setContentsMargins(0, 0, 64 - ColumnGap, 0);
    grid->addWidget(m_number, 0, 1, Qt::AlignVCenter);

    // Fixed scheme: two labelled swatch buttons.
    m_colorValues = new QWidget(CardBorder());
    m_colorValues->setObjectName(QStringLiteral("ColorValuesPanel"));
    auto* values = new QGridLayout(m_colorValues);
    values->setContentsMargins(0, 0, 0, 0);
    values->setHorizontalSpacing(0);
    // The room beside the labels stands in the layout: a label's own margins do not last (a
    // frame that is restyled while narrower than its margins drops them).
    values->setColumnMinimumWidth(0, 220 - LabelGap);
    // The minimum widths place the swatches evenly. Column 0 is 196 wide and its gap 24, so the
    // first frame starts at 220; the pair gap of 48, this column's 148 and another 24 again make
    // 220 before the second frame. A label wider than its column shifts what follows it.
    values->setColumnMinimumWidth(4, 220 - PairGap - LabelGap);
    m_foregroundLabel = CreateColorLabel(m_colorValues);
    m_foregroundLabel->setObjectName(QStringLiteral("ForegroundColorLabel"));
    m_foregroundFrame = CreateColorFrame(m_colorValues, m_foregroundButton);
    m_foregroundFrame->setObjectName(QStringLiteral("ForegroundColorFrame"));
    m_foregroundButton->setObjectName(QStringLiteral("ForegroundColorButton"));
    m_foregroundDisplay = new ColorSwatch(Color::FromArgb(0xFF000000));
    m_foregroundDisplay->setObjectName(QStringLiteral("ForegroundColorDisplay"));
    m_foregroundDisplay->SetCornerRadius(4);
    m_foregroundButton->SetContent(m_foregroundDisplay);
    m_backgroundLabel = CreateColorLabel(m_colorValues);
    m_backgroundLabel->setObjectName(QStringLiteral("BackgroundColorLabel"));
    m_backgroundFrame = CreateColorFrame(m_colorValues, m_backgroundButton);
    m_backgroundFrame->setObjectName(QStringLiteral("BackgroundColorFrame"));
    m_backgroundButton->setObjectName(QStringLiteral("BackgroundColorButton"));
    m_backgroundDisplay = new ColorSwatch(Color::FromArgb(0xFFFFFFFF));
    m_backgroundDisplay->setObjectName(QStringLiteral("BackgroundColorDisplay"));
    m_backgroundDisplay->SetCornerRadius(4);
    m_backgroundButton->SetContent(m_backgroundDisplay);
    values->addWidget(m_foregroundLabel, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    // The gaps are columns of their own, since the horizontal spacing is 0 and the distances
    // beside a label and between the pairs differ.
    values->addItem(FixedGap(LabelGap), 0, 1);
    values->addWidget(m_foregroundFrame, 0, 2, Qt::AlignVCenter);
    values->addItem(FixedGap(PairGap), 0, 3);
    values->addWidget(m_backgroundLabel, 0, 4, Qt::AlignRight | Qt::AlignVCenter);
    values->addItem(FixedGap(LabelGap), 0, 5);
    values->addWidget(m_backgroundFrame, 0, 6, Qt::AlignVCenter);
    grid->addWidget(m_colorValues, 0, 2, Qt::AlignLeft | Qt::AlignVCenter);

    // Advanced scheme: one labelled button showing the rule colours.
    m_advancedValues = new QWidget(CardBorder());
    m_advancedValues->setObjectName(QStringLiteral("AdvancedValuesPanel"));
    auto* advanced = new QGridLayout(m_advancedValues);
    advanced->setContentsMargins(0, 0, 0, 0);
    advanced->setHorizontalSpacing(0);
    advanced->setColumnMinimumWidth(0, 220 - LabelGap);
    m_advancedLabel = CreateColorLabel(m_advancedValues);
    m_advancedLabel->setObjectName(QStringLiteral("AdvancedColorLabel"));
    m_advancedFrame = CreateColorFrame(m_advancedValues, m_advancedButton);
    m_advancedFrame->setObjectName(QStringLiteral("AdvancedColorFrame"));
    m_advancedFrame->SetBorder(3, Color::FromArgb(0xFF333333));
    m_advancedButton->setObjectName(QStringLiteral("AdvancedButton"));
    m_advancedButtonGrid = new QWidget();
    m_advancedButtonGrid->setObjectName(QStringLiteral("AdvancedButtonPreviewGrid"));
    auto* buttonGrid = new QGridLayout(m_advancedButtonGrid);
    buttonGrid->setContentsMargins(0, 0, 0, 0);
    buttonGrid->setSpacing(0);
    m_advancedButton->SetContent(m_advancedButtonGrid);
    advanced->addWidget(m_advancedLabel, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    advanced->addItem(FixedGap(LabelGap), 0, 1);
    advanced->addWidget(m_advancedFrame, 0, 2, Qt::AlignVCenter);
    // This is the same cell as the fixed scheme's panel, so the two must not be visible together.
    // The advanced one starts hidden, and Setup switches both from one flag.
    grid->addWidget(m_advancedValues, 0, 2, Qt::AlignLeft | Qt::AlignVCenter);
    m_advancedValues->hide();
    m_advancedButton->hide();

    grid->addWidget(m_switchPart.Row(), 0, 3, Qt::AlignVCenter);

    CardBorder()->setCursor(CursorStateUtilities::HandCursor());
    EnableSwitch()->setCursor(CursorStateUtilities::HandCursor());
    // The buttons and the switch take their own clicks, so the frame reports only the others.
    connect(CardBorder(), &QAbstractButton::clicked, this, [this] { Q_EMIT CardClicked(this); });
    connect(m_foregroundButton, &QAbstractButton::clicked, this, [this] { OpenColorPickerDialog(true); });
    connect(m_backgroundButton, &QAbstractButton::clicked, this, [this] { OpenColorPickerDialog(false); });
    connect(m_advancedButton, &QAbstractButton::clicked, this, [this] { Q_EMIT AdvancedClicked(this); });
    connect(EnableSwitch(), &QAbstractButton::toggled, this, [this](bool checked) { Q_EMIT ToggleChanged(this, checked); });
    // The frame is a plain widget without a click signal, so a press on its border of 3 around the
    // button reaches the card through this filter.
    m_advancedFrame->installEventFilter(this);
}

// Fills the whole card and may be called again to reuse it. Texts and names come first, then the
// colours, the active mark and the switch. An advanced card still receives a foreground and a
// background, which are stored and shown as a split until UpdateAdvancedRulePreview replaces that
// preview.
void ColorSettingCard::Setup(const QString& title, const QString& foregroundLabel, const QString& backgroundLabel,
                             Color foreground, Color background, bool active, const QString& automationName,
                             bool enabled, const QString& onText, const QString& offText, const QString& advancedText)
{
    m_number->setText(title);
    m_foregroundLabel->setText(foregroundLabel);
    m_backgroundLabel->setText(backgroundLabel);
    const bool advanced = !advancedText.trimmed().isEmpty();
    m_colorValues->setVisible(!advanced);
    m_advancedValues->setVisible(advanced);
    m_advancedButton->setVisible(advanced);
    m_advancedLabel->setText(advancedText);
    m_switchPart.ApplyToggleAccentResources(RetrieveAccentColor());
    // A blank automation name falls back to the title. With the title "2" and the foreground label
    // "Text", the foreground button is then announced as "2 Text", which tells it apart from the
    // same button on other cards.
    const QString name = automationName.trimmed().isEmpty() ? title : automationName;
    m_foregroundButton->setAccessibleName(name + QLatin1Char(' ') + foregroundLabel);
    m_backgroundButton->setAccessibleName(name + QLatin1Char(' ') + backgroundLabel);
    EnableSwitch()->setAccessibleName(name);
    m_advancedButton->setAccessibleName(name + QLatin1Char(' ') + advancedText);
    m_advancedLabel->setAccessibleName(advancedText);
    CardBorder()->setAccessibleName(name);
    m_number->setAccessibleName(name);
    m_foregroundLabel->setAccessibleName(foregroundLabel);
    m_backgroundLabel->setAccessibleName(backgroundLabel);
    UpdateColors(foreground, background);
    SetIsActiveBoolean(active);
    SetToggleState(enabled, onText, offText);
}

// Stores the colours that the colour dialog will start from and repaints both the buttons and the
// preview. It emits nothing, so a handler of ForegroundChanged or BackgroundChanged can call it
// without causing a loop. On an advanced card it hides the swatch grid again, so the rule preview
// must be refreshed afterwards.
void ColorSettingCard::UpdateColors(Color foreground, Color background)
{
    m_foreground = foreground;
    m_background = background;
    m_foregroundDisplay->SetSwatchColor(foreground);
    m_foregroundFrame->SetSwatchColor(foreground);
    m_foregroundFrame->SetBorder(3, foreground);
    m_backgroundDisplay->SetSwatchColor(background);
    m_backgroundFrame->SetSwatchColor(background);
    m_backgroundFrame->SetBorder(3, background);
    m_visualBox->IconText()->show();
    m_visualBox->AdvancedPreviewGrid()->hide();
    SettingCardLook::SetTextColor(m_visualBox->IconText(), foreground.ToQColor());
    m_visualBox->ShowSplit(foreground, background);
}

// Shows the rule colours twice, in the preview box and on the advanced button. No value and an
// empty list are treated alike: both lead to the substitute swatches.
void ColorSettingCard::UpdateAdvancedRulePreview(const std::optional<QList<Color>>& colors)
{
    m_visualBox->IconText()->hide();
    m_visualBox->AdvancedPreviewGrid()->show();
    const Color background = RetrievePreviewBackgroundColor();
    m_visualBox->ShowSolid(background);
    QList<Color> swatches;
    for (const Color& color : colors.value_or(QList<Color>())) {
        // Fully transparent colours would leave holes in the grid, so they are dropped. If nothing
        // else remains, the substitutes below are used.
        if (color.A > 0)
            swatches.append(color);
    }
    if (swatches.isEmpty()) {
        // The substitutes are blends of the card background and the muted colour, so they follow
        // the current look. Four of them make a 2 x 2 grid.
        const Color muted = RetrieveMutedColor();
        for (int k = 0; k < 4; ++k)
            swatches.append(CardSwitchPart::BlendColors(background, muted, SubstituteSwatchWeight + SubstituteSwatchStep * k));
    }
    // The inset is 2 in the larger preview box and 1 on the small button.
    FillPreviewGrid(m_visualBox->AdvancedPreviewGrid(), swatches, 2);
    FillPreviewGrid(m_advancedButtonGrid, swatches, 1);
}

// Takes the square root rounded up as the number of columns and then as many rows as needed. Five
// colours give 3 columns and (5 + 2) / 3 = 2 rows. Counts below 2, zero included, give 1 x 1, so
// callers can divide by the width.
QSize ColorSettingCard::PreviewGridShape(int count)
{
    const int c = count < 2 ? 1 : count;
    const int columns = int(std::ceil(std::sqrt(double(c))));
    const int rows = (c + columns - 1) / columns;
    return QSize(columns, rows);
}

// Replaces the grid's content completely. The widget must already have a QGridLayout; with another
// layout or none, the call does nothing.
void ColorSettingCard::FillPreviewGrid(QWidget* grid, const QList<Color>& colors, int margin)
{
    auto* layout = qobject_cast<QGridLayout*>(grid->layout());
    if (!layout)
        return;
    // takeAt hands over the item but not its widget, so both are deleted. Taking index 0 each time
    // works because the remaining items move up, and the loop ends when the layout is empty.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // QGridLayout does not reduce its row and column counts when items go. After a change from 9
    // colours to 4, the third column would keep its stretch and a third of the width, so all old
    // stretches are cleared before the new ones are set.
    for (int i = 0; i < layout->columnCount(); ++i)
        layout->setColumnStretch(i, 0);
    for (int i = 0; i < layout->rowCount(); ++i)
        layout->setRowStretch(i, 0);
    const QSize shape = PreviewGridShape(int(colors.size()));
    for (int column = 0; column < shape.width(); ++column)
        layout->setColumnStretch(column, 1);
    for (int row = 0; row < shape.height(); ++row)
        layout->setRowStretch(row, 1);
    for (int i = 0; i < colors.size(); ++i) {
        auto* swatch = new ColorSwatch(colors[i], grid);
        swatch->SetCornerRadius(4);
        swatch->SetInset(margin);
        // Division gives the row and remainder the column: with 3 columns, index 4 lands in row 1,
        // column 1.
        layout->addWidget(swatch, i / shape.width(), i % shape.width());
    }
}

Color ColorSettingCard::RetrievePreviewBackgroundColor() const
{
    return Color::FromQColor(SettingCardLook::BrushColor(this, QStringLiteral("CardBackgroundBrush"), Qt::white));
}

// Starts the dialog with the stored colour and reports the result. The card's own colours stay as
// they are until the receiver calls UpdateColors, so a receiver that rejects the choice has
// nothing to undo. When the dialog returns no colour, no signal is sent.
void ColorSettingCard::OpenColorPickerDialog(bool foreground)
{
    NativeCommonDialogUtilities& dialogs = m_dialogs ? *m_dialogs : NativeCommonDialogUtilities::Shared();
    const std::optional<Color> chosen = CardColorDialog::Show(this, dialogs, foreground ? m_foreground : m_background);
    if (!chosen)
        return;
    if (foreground)
        Q_EMIT ForegroundChanged(this, *chosen);
    else
        Q_EMIT BackgroundChanged(this, *chosen);
}

// The flag answers IsActiveBoolean, while the style class on the frame carries the state to the
// styling; both change here together.
void ColorSettingCard::SetIsActiveBoolean(bool active)
{
    m_active = active;
    if (active)
        CardBorder()->AddStyleClass(QStringLiteral("Active"));
    else
        CardBorder()->RemoveStyleClass(QStringLiteral("Active"));
}

// Applies the cursor setting to the card and to the controls that show a hand of their own. The
// accent colour of the switch is refreshed on the same occasion.
void ColorSettingCard::ApplyApplicationCursor(bool on)
{
    m_switchPart.ApplyToggleAccentResources(RetrieveAccentColor());
    ApplyOwnCursor(on);
    for (QWidget* control : {static_cast<QWidget*>(CardBorder()), static_cast<QWidget*>(m_foregroundButton),
                             static_cast<QWidget*>(m_backgroundButton), static_cast<QWidget*>(EnableSwitch()),
                             static_cast<QWidget*>(m_advancedButton)})
        CursorStateUtilities::ApplyCursor(control, on, CursorStateUtilities::HandCursor());
}

bool ColorSettingCard::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the frame around the advanced button counts as the button, at once.
    if (watched == m_advancedFrame && event->type() == QEvent::MouseButtonPress) {
        // Accepting the event and returning true together end the press here. Otherwise it could
        // travel on to the card frame around it, and the same click would also be reported as
        // CardClicked.
        event->accept();
        Q_EMIT AdvancedClicked(this);
        return true;
    }
    return SettingCard::eventFilter(watched, event);
}

} // namespace qzo
