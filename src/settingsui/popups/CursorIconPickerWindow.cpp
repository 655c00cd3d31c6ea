/*
 * Lets the user choose an icon from a searchable grid of tiles and closes with its value or with
 * none. The list comes from a worker, a search filters it into m_candidates, and tiles are made in
 * batches between other events so the window stays usable. A new search, a rebuild and closing
 * raise m_generation, and a queued batch holding an older number stops. m_lastFocused is where key
 * navigation starts from. Colours come from the current settings and are put on the existing
 * widgets, so a change of scheme needs no rebuild.
 */
#include "settingsui/popups/CursorIconPickerWindow.h"

#include "core/AppConfig.h"
#include "core/UiDispatcher.h"
#include "core/cursors/CursorStateUtilities.h"
#include "core/icons/CursorIconCatalog.h"
#include "core/languages/LanguageUtilities.h"
#include "core/listeners/ISettingsUpdatedCallback.h"
#include "core/visuals/SettingsVisualUtilities.h"
#include "settingsui/cards/FocusMarkOverlay.h"
#include "settingsui/LiveRegionLabel.h"
#include "settingsui/SettingsText.h"
#include "settingsui/cards/ReadableColors.h"
#include "settingsui/cards/SettingCardLook.h"
#include "settingsui/popups/CursorIconTile.h"
#include "settingsui/popups/FlowLayout.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace qzo {

Q_LOGGING_CATEGORY(lcIconPicker, "qzo.settings.iconpicker")

namespace {

QString Text(const char* key)
{
    return LanguageUtilities::GetTranslation(QString::fromLatin1(key));
}

QString Hex(const QColor& color)
{
    // Alpha comes first, the order Qt style sheets read: red at alpha 128 gives "#80ff0000".
    return color.name(QColor::HexArgb);
}

QString Rgba(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// The palette's colour where it reads at 4.5:1 on the backdrop, else strengthened until it does.
QColor Readable(const Color& color, const Color& backdrop)
{
    return ReadableColors::Strengthened(color.ToQColor(), {backdrop.ToQColor()}, ReadableColors::NormalTextRatio);
}

bool HasOnlyShiftOrNone(Qt::KeyboardModifiers modifiers)
{
    // Only these three count, so the keypad flag that arrow keys carry on some platforms does not
    // stop the navigation.
    return (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

} // namespace

// m_currentIcon is normalised through m_icons, so m_icons has to be declared before it in the
// class. The normalised form is what the tiles are compared with later to find the current one.
// Without a catalog passed in, the shared one is used.
CursorIconPickerWindow::CursorIconPickerWindow(const QString& icon, Color accent, double scale, bool frame,
                                               AppConfig* settings, ISettingsUpdatedCallback* callback,
                                               CursorIconCatalog* icons, QWidget* parent)
    : SettingsPopupWindow(settings, CursorLook{icon, accent, scale, frame}, parent)
    , m_icons(icons ? *icons : CursorIconCatalog::Shared())
    , m_currentIcon(m_icons.NormalizeIcon(icon))
    , m_accent(accent)
    , m_callback(callback)
{
    auto* grid = new QGridLayout(ContentRoot());
    grid->setContentsMargins(56, 40, 56, 44);
    grid->setSpacing(0);

    auto* header = new QWidget(ContentRoot());
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 24);
    headerLayout->setSpacing(10);
    const QString title = Text("CursorIconPickerTitle");
    m_titleText = new QLabel(SettingsText::ToUpperByCulture(title), header);
    m_titleText->setObjectName(QStringLiteral("TitleTextBlock"));
    SettingCardLook::SetTextStyle(m_titleText, 24, 600);
    m_resultText = new QLabel(header);
    m_resultText->setObjectName(QStringLiteral("ResultTextBlock"));
    SettingCardLook::SetTextStyle(m_resultText, 16, 400);
    headerLayout->addWidget(m_titleText);
    headerLayout->addWidget(m_resultText);
    grid->addWidget(header, 0, 0);

    auto* searchRow = new QWidget(ContentRoot());
    auto* searchRowLayout = new QVBoxLayout(searchRow);
    searchRowLayout->setContentsMargins(0, 0, 0, 24);
    m_searchBorder = new QFrame(searchRow);
    m_searchBorder->setObjectName(QStringLiteral("SearchBoxBorder"));
    m_searchBorder->setFixedHeight(56);
    m_searchBorder->setCursor(CursorStateUtilities::HandCursor());
    auto* searchLayout = new QHBoxLayout(m_searchBorder);
    searchLayout->setContentsMargins(18, 0, 18, 0);
    m_searchBox = new QLineEdit(m_searchBorder);
    m_searchBox->setObjectName(QStringLiteral("SearchTextBox"));
    m_searchBox->setProperty("StyleClass", QStringLiteral("SearchInput"));
    m_searchBox->setFrame(false);
    m_searchBox->setCursor(CursorStateUtilities::TextCursor());
    SettingCardLook::SetTextStyle(m_searchBox, 22, 400);
    searchLayout->addWidget(m_searchBox, 1, Qt::AlignVCenter);
    searchRowLayout->addWidget(m_searchBorder);
    grid->addWidget(searchRow, 1, 0);

    m_optionScroll = new QScrollArea(ContentRoot());
    m_optionScroll->setFrameShape(QFrame::NoFrame);
    m_optionScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_optionScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_optionScroll->setWidgetResizable(true);
    // The scroll area takes no focus itself, so keys stay with the search box and the tiles.
    m_optionScroll->setFocusPolicy(Qt::NoFocus);
    m_optionScroll->viewport()->setAutoFillBackground(false);
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it.
    m_optionPanel = new QWidget();
    m_optionPanel->setObjectName(QStringLiteral("OptionPanel"));
    m_optionLayout = new FlowLayout(24, 24, m_optionPanel);
    // The list's padding (0, 4, 36, 12) and the panel's top margin of 4.
    // The left margin leaves room for the focus mark around the tiles of the first column.
    m_optionLayout->setContentsMargins(FocusMarkOverlay::Gap + FocusMarkOverlay::RingWidth + 1, 8, 36, 12);
    m_optionScroll->setWidget(m_optionPanel);
    grid->addWidget(m_optionScroll, 2, 0);
    // Spare height goes to the list, while header and search row keep theirs.
    grid->setRowStretch(2, 1);
    m_statusText = new LiveRegionLabel(ContentRoot());
    // Shares the cell of the list, so the announcer needs no row of its own.
    grid->addWidget(m_statusText, 2, 0, Qt::AlignLeft | Qt::AlignTop);

    // Start is called again on each change of the text, so the list is rebuilt once, after the
    // typing has paused for the whole interval.
    m_searchDebounce.setSingleShot(true);
    m_searchDebounce.setInterval(SearchDebounceMilliseconds);
    connect(&m_searchDebounce, &QTimer::timeout, this, &CursorIconPickerWindow::OnSearchDebounceTimerTick);

    m_searchBox->setPlaceholderText(Text("CursorSearch"));
    setAccessibleName(title);
    m_titleText->setAccessibleName(title);
    m_resultText->setAccessibleName(QString());
    m_searchBox->setAccessibleName(Text("CursorSearch"));
    m_searchBorder->setAccessibleName(Text("CursorSearch"));
    m_statusText->setAccessibleName(QString());

    ApplySearchTextBoxColors();
    connect(m_searchBox, &QLineEdit::textChanged, this, &CursorIconPickerWindow::OnSearchTextChanged);

    // The list is built once per run on a worker; a later opening finds it finished. The window
    // does not wait for it: the tiles come when it arrives.
    const QFuture<QStringList> list = m_icons.GetFullIconOptionsAsync();
    // A finished list is taken now, so the first build below already has its tiles.
    if (list.isFinished()) {
        TakeIconList(list);
    } else {
        // Connected before setFuture, so a list that finishes in between is not missed.
        connect(&m_listWatcher, &QFutureWatcher<QStringList>::finished, this, &CursorIconPickerWindow::OnIconListArrived);
        m_listWatcher.setFuture(list);
    }
    // While the list is still on its way this shows no tiles and no count; OnIconListArrived
    // builds again.
    BuildOptionButtons(QString());

    // Created after the other content, because Qt stacks a later sibling on top and the mark has
    // to lie over the tiles.
    m_focusMark = new FocusMarkOverlay(ContentRoot());

    ConfigureCursorIndicator();
    ApplyCursorState();
    ApplySettingsAppearance();
    // Posted because the window is not shown yet while it is being constructed.
    UiDispatcher::Post(this, [this] { m_searchBox->setFocus(Qt::OtherFocusReason); }, UiPriority::Input);
}

CursorIconPickerWindow::~CursorIconPickerWindow()
{
    // A list that finishes during the destruction must not call into a window that is half gone.
    // The worker is not cancelled by this.
    m_listWatcher.disconnect(this);
}

CursorIconTile* CursorIconPickerWindow::LastFocusedTile() const
{
    // Null after a rebuild until a tile is focused.
    return m_lastFocused.data();
}

QLabel* CursorIconPickerWindow::StatusText() const
{
    return m_statusText;
}

void CursorIconPickerWindow::TakeIconList(QFuture<QStringList> list)
{
    try {
        // result() waits for an unfinished future, so callers pass only finished ones. It also
        // throws again what the worker threw.
        m_fullList = list.result();
    } catch (const std::exception& error) {
        qCWarning(lcIconPicker) << "the icon list could not be read:" << error.what();
        m_fullList.clear();
    } catch (...) {
        m_fullList.clear();
    }
    // Set after a failure too: the window then reports a count of 0 instead of looking as if the
    // list were still coming.
    m_listLoaded = true;
}

void CursorIconPickerWindow::OnIconListArrived()
{
    TakeIconList(m_listWatcher.future());
    // Uses what is in the box now, so text typed while the list was loading filters it at once.
    BuildOptionButtons(m_searchBox->text());
}

// ---- Appearance ------------------------------------------------------------------------------

SettingsVisualPalette CursorIconPickerWindow::CurrentPalette() const
{
    // Worked out at each call, because the Alt keys of this window change the settings while it is
    // open. Without settings the base's palette serves.
    return Settings() ? SettingsVisualUtilities::CreatePalette(*Settings()) : Palette();
}

void CursorIconPickerWindow::ApplySettingsAppearance()
{
    ApplySettingsAppearanceFrame();
    const SettingsVisualPalette palette = CurrentPalette();
    // The local palette hides QWidget::palette(), hence the explicit this.
    QPalette window = this->palette();
    window.setColor(QPalette::Window, palette.Surface.ToQColor());
    setPalette(window);
    ApplySearchFocusVisual();
    SettingCardLook::SetTextColor(m_titleText, Readable(m_accent, palette.Surface));
    SettingCardLook::SetTextColor(m_resultText, Readable(palette.Muted, palette.Surface));
    // Repeated after ApplySearchFocusVisual, which may have given the frame a new style sheet and
    // so caused the box inside it to be styled again.
    ApplySearchTextBoxColors();
    // The tiles are coloured in place; the list is not built again.
    for (CursorIconTile* tile : m_tiles)
        tile->ApplyLook(m_accent, palette);
}

void CursorIconPickerWindow::ApplySearchTextBoxColors()
{
    const SettingsVisualPalette palette = CurrentPalette();
    const QColor background = palette.InputBackground.ToQColor();
    // Typed text and placeholder both read at 4.5:1 on the box; the placeholder keeps the muted
    // look that sets it apart from typed text.
    const QColor foreground = Readable(palette.InputForeground, palette.InputBackground);
    const QColor selection = palette.InputSelection.ToQColor();
    // The colours go into the box's own style sheet: the frame around it has a style sheet, and
    // under one the toolkit drops a widget's own palette when it styles the box again, painting
    // its white base under the scheme's light text.
    const QString sheet = QStringLiteral("QLineEdit { color: %1; background: %2; border: none; selection-background-color: %3;"
                                         " selection-color: %1; }")
                              .arg(Rgba(foreground), Rgba(background), Rgba(selection));
    if (m_searchBox->styleSheet() != sheet)
        m_searchBox->setStyleSheet(sheet);
    // Read after the style sheet is set, because styling can change the box's palette.
    QPalette colors = m_searchBox->palette();
    colors.setColor(QPalette::Base, background);
    colors.setColor(QPalette::Text, foreground);
    colors.setColor(QPalette::Highlight, selection);
    colors.setColor(QPalette::HighlightedText, foreground);
    // Set only when something differs, since this runs on each keystroke and focus change.
    if (colors != m_searchBox->palette())
        m_searchBox->setPalette(colors);
    ApplySearchPlaceholderColor();
}

void CursorIconPickerWindow::ApplySearchPlaceholderColor()
{
    const SettingsVisualPalette palette = CurrentPalette();
    const QColor placeholder = Readable(palette.Muted, palette.InputBackground);
    // eventFilter calls this on a style change of the box. Returning when the colour is right
    // keeps that from setting off further changes.
    if (m_searchBox->palette().color(QPalette::PlaceholderText) == placeholder)
        return;
    QPalette colors = m_searchBox->palette();
    colors.setColor(QPalette::PlaceholderText, placeholder);
    m_searchBox->setPalette(colors);
}

void CursorIconPickerWindow::SetSearchBorderColor(const QColor& color)
{
    const QColor background = CurrentPalette().InputBackground.ToQColor();
    // The selector names the frame, so its border and radius do not spread to the line edit
    // inside.
    const QString style = QStringLiteral("#SearchBoxBorder { background: %1; border: 2px solid %2; border-radius: 12px; }")
                              .arg(Hex(background), Hex(color));
    m_searchBorderColor = color;
    if (m_searchBorder->styleSheet() != style)
        m_searchBorder->setStyleSheet(style);
}

void CursorIconPickerWindow::ApplySearchFocusVisual()
{
    ApplySearchTextBoxColors();
    // Focus or pointer is enough for the accent colour, so leaving with the pointer does not dim
    // the border while the user types.
    const bool highlighted = m_searchBox->hasFocus() || m_pointerOverSearch;
    SetSearchBorderColor(highlighted ? m_accent.ToQColor() : CurrentPalette().CardBorder.ToQColor());
}

void CursorIconPickerWindow::ApplyCursorState()
{
    ApplyContainerCursorState();
    const bool hide = UsesApplicationCursor();
    // The cast gives both entries the same type, which the braced list needs.
    for (QWidget* container : {static_cast<QWidget*>(m_optionScroll), m_optionPanel})
        CursorStateUtilities::ApplyCursor(container, hide);
    // Frame and box have cursors of their own, so each is switched separately and gets its own
    // shape back.
    CursorStateUtilities::ApplyCursor(m_searchBorder, hide, CursorStateUtilities::HandCursor());
    CursorStateUtilities::ApplyCursor(m_searchBox, hide, CursorStateUtilities::TextCursor());
}

// ---- Search and tiles ------------------------------------------------------------------------

void CursorIconPickerWindow::OnSearchTextChanged()
{
    ApplySearchTextBoxColors();
    m_pendingSearch = m_searchBox->text();
    ++m_generation;  // queued batches of the shown list stop
    // Starting a running timer begins the wait anew: "a", "ar", "arr" typed quickly lead to one
    // build, for "arr".
    m_searchDebounce.start();
}

void CursorIconPickerWindow::OnSearchDebounceTimerTick()
{
    m_searchDebounce.stop();
    BuildOptionButtons(m_pendingSearch);
}

QString CursorIconPickerWindow::TileName(const QString& value, bool current) const
{
    const QString name = m_icons.CreateDisplayName(value);
    // The word for the selection is part of the name, so a screen reader can tell the current icon
    // without seeing its mark.
    return current ? name + QLatin1Char(' ') + Text("ColorSelected") : name;
}

void CursorIconPickerWindow::BuildOptionButtons(const QString& searchText)
{
    // Spaces around the text do not count, and a search of spaces alone shows the full list.
    const QString query = searchText.trimmed();
    QStringList candidates;
    if (query.isEmpty()) {
        candidates = m_fullList;
    } else {
        for (const QString& value : m_fullList) {
            // Either the stored value or the display name may match, in any case: "ARR" finds a
            // value that contains "arrow".
            if (value.contains(query, Qt::CaseInsensitive)
                || m_icons.CreateDisplayName(value).contains(query, Qt::CaseInsensitive))
                candidates.append(value);
        }
    }
    m_candidates = candidates;
    // Forgotten before the old tiles go, so the next key step does not start from one of them.
    m_lastFocused.clear();
    for (CursorIconTile* tile : std::as_const(m_tiles)) {
        m_optionLayout->removeWidget(tile);
        // deleteLater works only once control is back in the event loop; hiding takes the tile off
        // the screen now.
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    // Until the list has arrived there is nothing to count.
    const QString count = m_listLoaded ? QString::number(m_candidates.size()) + QLatin1Char(' ') + Text("CursorResults")
                                       : QString();
    m_resultText->setText(count);
    m_resultText->setAccessibleName(count);
    AnnounceStatus(count);
    // Raised before the first batch, so batches still queued for the former list find another
    // number and stop.
    ++m_generation;
    RenderOptionButtons(m_generation, 0);
}

void CursorIconPickerWindow::RenderOptionButtons(int generation, int start)
{
    // start counts within the list of its own generation. Going on with an old one would add tiles
    // from the wrong place in the new list.
    if (generation != m_generation)
        return;
    // The last batch may be shorter: if BatchSize were 40, 100 candidates would come as 0 to 39,
    // 40 to 79 and 80 to 99.
    const int end = std::min(int(m_candidates.size()), start + BatchSize);
    // Read for each batch, so tiles made after a change of scheme match those recoloured by
    // ApplySettingsAppearance.
    const SettingsVisualPalette palette = CurrentPalette();
    const bool hide = UsesApplicationCursor();
    for (int i = start; i < end; ++i) {
        const QString& value = m_candidates[i];
        const bool current = value == m_currentIcon;
        auto* tile = new CursorIconTile(value, m_icons.CreateDisplayName(value), current, m_optionPanel);
        const QString name = TileName(value, current);
        tile->setAccessibleName(name);
        tile->NameText()->setAccessibleName(name);
        tile->ApplyLook(m_accent, palette);
        CursorStateUtilities::ApplyCursor(tile, hide, CursorStateUtilities::HandCursor());
        connect(tile, &CursorIconTile::Chosen, this, [this](CursorIconTile* chosen) { CloseWith(chosen->Value()); });
        // Runs however the tile got the focus, so arrow keys go on from a tile that was reached by
        // other means too.
        connect(tile, &CursorIconTile::FocusGained, this, [this](CursorIconTile* focused) {
            m_lastFocused = focused;
            m_optionScroll->ensureWidgetVisible(focused, 0, 0);
            AnnounceStatus(focused->accessibleName());
        });
        m_optionLayout->addWidget(tile);
        // A child added to a parent that is already visible stays hidden until it is shown itself.
        tile->show();
        m_tiles.append(tile);
    }
    // The next batch waits at background priority, which lets typing and painting come first. It
    // carries its generation along for the check at the top.
    if (end < m_candidates.size())
        UiDispatcher::Post(this, [this, generation, end] { RenderOptionButtons(generation, end); }, UiPriority::Background);
    ApplyCursorState();
}

void CursorIconPickerWindow::AnnounceStatus(const QString& message)
{
    // The count is empty until the list has arrived, and then there is nothing to say.
    if (message.trimmed().isEmpty())
        return;
    m_statusText->Announce(message);
}

// ---- Keys ------------------------------------------------------------------------------------

int CursorIconPickerWindow::GetOptionColumnCount() const
{
    // Estimated from the widths, not read from the layout. A window of 1000 with a panel of 800
    // gives max(852, 800) / 200 = 4 columns. The result is at least 1, or Up and Down would not
    // move in a narrow window.
    const int available = std::max(width() - 148, m_optionPanel->width());
    return std::max(1, available / 200);
}

void CursorIconPickerWindow::FocusOptionTileBy(int step)
{
    // Only tiles built so far can be reached; later batches extend the range.
    if (m_tiles.isEmpty())
        return;
    const int last = int(m_tiles.size()) - 1;
    const int current = m_lastFocused ? int(m_tiles.indexOf(m_lastFocused.data())) : -1;
    int target = 0;
    // With no tile to start from, the direction alone matters: backwards begins at the last tile,
    // forwards at the first, whatever the size of the step.
    if (current < 0)
        target = step < 0 ? last : 0;
    else
        target = std::clamp(current + step, 0, last);
    CursorIconTile* tile = m_tiles[target];
    tile->setFocus(Qt::TabFocusReason);
    // Set here as well, because in an inactive window the focus event comes only later and the
    // next step needs the new place.
    m_lastFocused = tile;
    m_optionScroll->ensureWidgetVisible(tile, 0, 0);
}

bool CursorIconPickerWindow::TryHandleOptionNavigation(QKeyEvent* event)
{
    // Combinations with Control, Alt or Meta are left to the caller, which handles some Alt keys
    // itself.
    if (!HasOnlyShiftOrNone(event->modifiers()))
        return false;
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Tab:
        step = shift ? -1 : 1;
        break;
    // Qt usually reports Shift+Tab as this key; the Tab case above covers Tab with the Shift flag.
    case Qt::Key_Backtab:
        step = -1;
        break;
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -GetOptionColumnCount();
        break;
    case Qt::Key_Down:
        step = GetOptionColumnCount();
        break;
    default:
        return false;
    }
    const int key = event->key();
    // In the search box Left, Right and Up stay with the text, while Down and the Tab keys lead to
    // the tiles.
    if (m_searchBox->hasFocus() && key != Qt::Key_Down && key != Qt::Key_Tab && key != Qt::Key_Backtab)
        return false;
    // The key counts as handled even when there are no tiles, so Tab does not leave the search box
    // of an empty result.
    FocusOptionTileBy(step);
    event->accept();
    return true;
}

bool CursorIconPickerWindow::OnWindowKeyDown(QKeyEvent* event)
{
    // Tested first, so it closes the window whatever has the focus and whichever modifiers are
    // held.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        CloseWith(std::nullopt);
        return true;
    }
    if (TryHandleOptionNavigation(event))
        return true;
    AppConfig* settings = Settings();
    // The remaining keys change settings, so without a settings object they are passed on.
    if (!settings || !event->modifiers().testFlag(Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_C:
        // Written before the callback is told, so a listener that reads the settings finds the new
        // scheme. The font and weight keys keep the same order.
        settings->SelectedSchemeName = SettingsVisualUtilities::GetNextColorSchemeName(*settings, false);
        if (m_callback)
            m_callback->UpdatedColor();
        break;
    case Qt::Key_F:
        settings->SelectedAccessibilityFontFamily = SettingsVisualUtilities::GetNextFontFamily(*settings, false);
        if (m_callback)
            m_callback->UpdatedFont();
        break;
    case Qt::Key_T:
        settings->SelectedAccessibilityWeight = SettingsVisualUtilities::GetNextWeight(*settings, false);
        if (m_callback)
            m_callback->UpdatedWeight();
        break;
    default:
        return false;
    }
    // Reads the palette from the settings just changed, so this window follows at once, with or
    // without a callback.
    ApplySettingsAppearance();
    event->accept();
    return true;
}

bool CursorIconPickerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchBox && event->type() == QEvent::StyleChange) {
        // The placeholder colour is set only in the palette, not in the style sheet, so styling
        // the box again can lose it.
        ApplySearchPlaceholderColor();
    } else if (watched == m_searchBox && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        ApplySearchFocusVisual();
    } else if ((watched == m_searchBox || watched == m_searchBorder) && event->type() == QEvent::Enter) {
        // Frame and box count as one area here, as the box covers most of the frame.
        m_pointerOverSearch = true;
        ApplySearchFocusVisual();
    } else if ((watched == m_searchBox || watched == m_searchBorder) && event->type() == QEvent::Leave) {
        // Moving from the frame into the box leaves the frame and enters the box.
        m_pointerOverSearch = m_searchBorder->underMouse() || m_searchBox->underMouse();
        ApplySearchFocusVisual();
    } else if (watched == m_searchBorder && event->type() == QEvent::MouseButtonPress) {
        // A press on the margin beside the text goes to the frame, which hands the focus to the
        // box.
        m_searchBox->setFocus(Qt::MouseFocusReason);
    } else if (IsWindowKeyPress(watched, event) && OnWindowKeyDown(static_cast<QKeyEvent*>(event))) {
        // A handled key ends here, so the focused widget does not act on it too. The branches
        // above do not return and leave their events to the base class.
        return true;
    }
    return SettingsPopupWindow::eventFilter(watched, event);
}

// ---- Opening and closing ---------------------------------------------------------------------

void CursorIconPickerWindow::showEvent(QShowEvent* event)
{
    SettingsPopupWindow::showEvent(event);
    StartCursorRefresh();
    // Settings may have changed between construction and showing, so look and cursor are applied
    // again.
    ApplySettingsAppearance();
    ApplyCursorState();
    UiDispatcher::Post(this, [this] {
        // This runs later from the queue; a tile focused in the meantime keeps the focus.
        if (!m_lastFocused)
            m_searchBox->setFocus(Qt::OtherFocusReason);
    }, UiPriority::Input);
}

void CursorIconPickerWindow::hideEvent(QHideEvent* event)
{
    StopCursorRefresh();
    // A search still waiting must not rebuild the tiles of a hidden window.
    m_searchDebounce.stop();
    SettingsPopupWindow::hideEvent(event);
}

void CursorIconPickerWindow::CloseWith(std::optional<QString> result)
{
    // Stored before accept or reject, because both end the dialog and their listeners may read it
    // at once. No value means cancelled.
    m_result = std::move(result);
    // Stops tile batches that are still queued when the window closes.
    ++m_generation;
    if (m_result)
        accept();
    else
        reject();
}

} // namespace qzo
