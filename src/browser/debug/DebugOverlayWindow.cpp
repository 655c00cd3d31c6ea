/*
 * Builds a console window with a script input, a run button, a frame-rate label and an output
 * list. Ctrl+Return or the button starts a coroutine that locks the input, awaits the executor and
 * appends the answer or the error. Output is kept twice: m_outputText holds it unsplit for copying
 * as a whole, and the list holds it in bounded chunks for display and partial copying. A flag
 * remembers a select-all, which decides between these two sources when copying. Closing the
 * window, unlike hiding it, emits a signal.
 */
#include "browser/debug/DebugOverlayWindow.h"

#include "core/icons/FontAwesomeIcon.h"
#include "core/languages/LanguageUtilities.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace qzo {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
// A space stands in for an empty line, so the line still has text to lay out in the list.
const QString kEmptyLine = QStringLiteral(" ");
// Holds an item's chunk with its CR LF breaks, since the displayed text uses bare LF.
constexpr int kTextRole = Qt::UserRole;

const QString kInputStyle = QStringLiteral(
    "QPlainTextEdit, QPlainTextEdit:focus, QPlainTextEdit:hover, QPlainTextEdit:disabled {"
    " background: #FFFFFF; color: #000000; border: 1px solid #BDBDBD;"
    " selection-background-color: rgba(85, 160, 18, 51); selection-color: #000000; }");
const QString kOutputStyle = QStringLiteral(
    "QListWidget { background: #FFFFFF; color: #000000; border: 1px solid #BDBDBD; }"
    "QListWidget::item { padding: 1px 4px; color: #000000; }"
    "QListWidget::item:selected { background: rgba(85, 160, 18, 51); color: #000000; }");
const QString kRunButtonStyle = QStringLiteral(
    "QToolButton, QToolButton:hover, QToolButton:pressed, QToolButton:disabled {"
    " background: transparent; border: 0; padding: 0; border-radius: 23px; }");

QFont MonospaceFont(int pixelSize)
{
    QFont font;
    // Families are tried in order; the style hint guides the choice when none is installed.
    font.setFamilies({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}

QFont LabelFont(int pixelSize, int weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The text's lines, split at CR LF, CR or LF; a final line break ends the last line.
QStringList ReadLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // Skips the LF of a CR LF pair so that it doesn't count as a second, empty line:
        // "a\r\n\nb" gives "a", "" and "b".
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

bool IsControlKey(const QKeyEvent* key, int code)
{
    // Other modifiers are not ruled out, so Ctrl+Shift+A matches as Ctrl+A does.
    return key->key() == code && key->modifiers().testFlag(Qt::ControlModifier);
}

} // namespace

DebugOverlayWindow::DebugOverlayWindow(Executor executor, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_executor(std::move(executor))
{
    setWindowTitle(LanguageUtilities::GetTranslation(QStringLiteral("Debug")));
    setObjectName(QStringLiteral("DebugOverlayWindow"));
    resize(640, 420);
    setMinimumSize(360, 260);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    BuildContent();
}

void DebugOverlayWindow::BuildContent()
{
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(8);

    auto* top = new QHBoxLayout();
    top->setSpacing(8);
    m_scriptInput = new QPlainTextEdit(this);
    m_scriptInput->setObjectName(QStringLiteral("DebugInput"));
    m_scriptInput->setAccessibleName(LanguageUtilities::GetTranslation(QStringLiteral("DebugInput")));
    m_scriptInput->setFont(MonospaceFont(14));
    m_scriptInput->setFixedHeight(82);
    m_scriptInput->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control instead of typing a tab character.
    m_scriptInput->setTabChangesFocus(true);
    m_scriptInput->setStyleSheet(kInputStyle);
    // The filter sees keys before the editor does, which lets Ctrl+Return run the code without
    // adding a line.
    m_scriptInput->installEventFilter(this);
    top->addWidget(m_scriptInput, 1, Qt::AlignTop);
    top->addWidget(BuildSidePanel(), 0, Qt::AlignRight | Qt::AlignTop);
    rows->addLayout(top);

    m_outputList = new QListWidget(this);
    m_outputList->setObjectName(QStringLiteral("DebugOutput"));
    m_outputList->setAccessibleName(LanguageUtilities::GetTranslation(QStringLiteral("DebugOutput")));
    m_outputList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_outputList->setFont(MonospaceFont(13));
    m_outputList->setWordWrap(false);
    m_outputList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_outputList->setStyleSheet(kOutputStyle);
    m_outputList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_outputList->installEventFilter(this);
    connect(m_outputList, &QListWidget::customContextMenuRequested, this, &DebugOverlayWindow::ShowOutputContextMenu);
    connect(m_outputList, &QListWidget::itemSelectionChanged, this, &DebugOverlayWindow::OnOutputSelectionChanged);
    rows->addWidget(m_outputList, 1);
}

QWidget* DebugOverlayWindow::BuildSidePanel()
{
    auto* panel = new QWidget(this);
    // As tall as the script input beside it: the 46 px button and the 10 px gap leave 26 px for
    // the header.
    panel->setFixedSize(78, 82);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(panel);
    header->setAccessibleName(LanguageUtilities::GetTranslation(QStringLiteral("DebugFps")));
    auto* headerGrid = new QGridLayout(header);
    headerGrid->setContentsMargins(0, 0, 0, 0);
    headerGrid->setHorizontalSpacing(6);
    auto* caption = new QLabel(LanguageUtilities::GetTranslation(QStringLiteral("DebugFps")), header);
    caption->setFont(LabelFont(12, 600));
    caption->setStyleSheet(QStringLiteral("color: #000000;"));
    m_frameRateText = new QLabel(QStringLiteral("0"), header);
    m_frameRateText->setObjectName(QStringLiteral("DebugFpsValue"));
    m_frameRateText->setFont(LabelFont(16, 700));
    m_frameRateText->setStyleSheet(QStringLiteral("color: #000000;"));
    headerGrid->addWidget(caption, 0, 0, Qt::AlignVCenter);
    headerGrid->addWidget(m_frameRateText, 0, 1, Qt::AlignVCenter);
    headerGrid->setColumnStretch(1, 1);
    column->addWidget(header, 0, Qt::AlignHCenter | Qt::AlignTop);
    column->addSpacing(10);

    m_runButton = new QToolButton(panel);
    m_runButton->setObjectName(QStringLiteral("DebugRun"));
    m_runButton->setFixedSize(46, 46);
    m_runButton->setToolTip(LanguageUtilities::GetTranslation(QStringLiteral("DebugRun")));
    m_runButton->setAccessibleName(LanguageUtilities::GetTranslation(QStringLiteral("DebugRun")));
    m_runButton->setStyleSheet(kRunButtonStyle);
    m_runButton->setCursor(Qt::PointingHandCursor);
    auto* iconLayout = new QHBoxLayout(m_runButton);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new FontAwesomeIcon(QStringLiteral("fa-solid fa-circle-arrow-right"), m_runButton);
    icon->SetFontSize(42);
    icon->SetForeground(QColor(0x55, 0xA0, 0x12));
    iconLayout->addWidget(icon, 0, Qt::AlignCenter);
    connect(m_runButton, &QToolButton::clicked, this, &DebugOverlayWindow::OnRunClicked);
    column->addWidget(m_runButton, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return panel;
}

void DebugOverlayWindow::UpdateMetrics(double framesPerSecond)
{
    // Infinity and NaN become 0 first, because llround has no defined result for them; 59.6 is
    // shown as 60.
    const double shown = std::isfinite(framesPerSecond) ? std::max(0.0, framesPerSecond) : 0.0;
    const QString text = QString::number(std::llround(shown));
    if (m_frameRateText->text() != text)
        m_frameRateText->setText(text);
}

// ---- Running code --------------------------------------------------------------------------

void DebugOverlayWindow::OnRunClicked()
{
    RunScriptAsync();
}

// Callers drop the returned task: a QCoro task starts at once and runs on without its Task object.
// Everything up to the co_await therefore happens within the key press or click.
QCoro::Task<> DebugOverlayWindow::RunScriptAsync()
{
    if (m_isRunning)
        co_return;
    const QString code = m_scriptInput->toPlainText().trimmed();
    if (code.isEmpty())
        co_return;
    // Set before the first suspension, so a second start while the page is still working returns
    // early.
    m_isRunning = true;
    m_scriptInput->setEnabled(false);
    m_runButton->setEnabled(false);
    AppendLine(QStringLiteral(">>> ") + code);
    AppendLine(LanguageUtilities::GetTranslation(QStringLiteral("DebugRunning")));

    // The console may be closed while the page answers; nothing is touched then.
    QPointer<DebugOverlayWindow> guard(this);
    QString result;
    QString failure;
    bool failed = false;
    try {
        // Thrown inside the try so that a missing executor is reported in the output like a failed
        // script.
        if (!m_executor)
            throw std::runtime_error("no page to run the code in");
        result = co_await m_executor(code);
    } catch (const std::exception& error) {
        // The error is only stored in locals here, as the window may be gone by now; printing
        // waits for the guard check below.
        failed = true;
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        // An exception of another type carries no readable message, so the error line ends after
        // the colon.
        failed = true;
    }
    if (!guard)
        co_return;
    if (failed)
        AppendLine(LanguageUtilities::GetTranslation(QStringLiteral("Error")) + QStringLiteral(": ") + failure);
    else if (result.isEmpty())
        AppendLine(LanguageUtilities::GetTranslation(QStringLiteral("DebugDone")));
    else
        AppendLine(result);
    m_scriptInput->setEnabled(true);
    m_runButton->setEnabled(true);
    // Focus comes after enabling, since a disabled widget can't take it. Selecting the old code
    // lets the next typing replace it.
    m_scriptInput->setFocus(Qt::OtherFocusReason);
    m_scriptInput->selectAll();
    m_isRunning = false;
}

// ---- Output --------------------------------------------------------------------------------

void DebugOverlayWindow::AppendLine(const QString& line)
{
    // Tested before AddOutputChunks, which sets m_hasOutput; the first line thus gets no break in
    // front of it.
    if (m_hasOutput)
        m_outputText += kLineBreak;
    m_outputText += line;
    AddOutputChunks(line);
    ScrollToLastItem();
}

void DebugOverlayWindow::AppendOutputBlock(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    // The gap is made separately in both stores: two breaks in the full text, two spacer items in
    // the list. "a" followed by block "b" gives "a\r\n\r\nb" and four items.
    if (m_hasOutput) {
        m_outputText += kLineBreak + kLineBreak;
        AddOutputItem(kEmptyLine);
        AddOutputItem(kEmptyLine);
    }
    m_outputText += text;
    AddOutputChunks(text);
    ScrollToLastItem();
}

// Splits text twice, to bound the size of a single list item: lines are cut into pieces of
// MaxLineLength, and pieces are grouped by MaxLinesPerItem. A line of 10000 characters becomes
// pieces of 4096, 4096 and 1808; 200 short lines become items of 96, 96 and 8.
void DebugOverlayWindow::AddOutputChunks(const QString& text)
{
    if (text.isEmpty())
        return;
    QString chunk;
    int pieces = 0;
    const auto addPiece = [&](const QString& piece) {
        if (pieces > 0)
            chunk += kLineBreak;
        chunk += piece;
        if (++pieces == MaxLinesPerItem) {
            AddOutputItem(chunk);
            chunk.clear();
            pieces = 0;
        }
    };
    for (const QString& line : ReadLines(text)) {
        if (line.isEmpty()) {
            // Needs its own branch, because the cutting loop below makes no piece from an empty
            // line and the line would vanish.
            addPiece(kEmptyLine);
            continue;
        }
        for (qsizetype at = 0; at < line.size(); at += MaxLineLength)
            addPiece(line.mid(at, MaxLineLength));
    }
    // Flushes the last, partly filled group; after an exact multiple of 96 pieces nothing is left
    // to add.
    if (pieces > 0)
        AddOutputItem(chunk);
    m_hasOutput = true;
}

void DebugOverlayWindow::AddOutputItem(const QString& chunk)
{
    auto* item = new QListWidgetItem();
    // The chunk is stored apart from the shown text so that copying gets CR LF back; the list
    // takes ownership of the item.
    item->setData(kTextRole, chunk);
    QString shown = chunk;
    shown.replace(kLineBreak, QStringLiteral("\n"));
    item->setText(shown);
    m_outputList->addItem(item);
}

void DebugOverlayWindow::ScrollToLastItem()
{
    if (m_outputList->count() > 0)
        m_outputList->scrollToItem(m_outputList->item(m_outputList->count() - 1));
}

QStringList DebugOverlayWindow::OutputItems() const
{
    QStringList items;
    // Reads the stored chunks rather than the displayed text, so line breaks come back as CR LF.
    for (int row = 0; row < m_outputList->count(); ++row)
        items.append(m_outputList->item(row)->data(kTextRole).toString());
    return items;
}

// ---- Selecting and copying -----------------------------------------------------------------

void DebugOverlayWindow::SelectAllOutput()
{
    QItemSelectionModel* selection = m_outputList->selectionModel();
    if (!selection) {
        m_allSelected = true;
        return;
    }
    // Both selection calls below can emit itemSelectionChanged synchronously, and its handler
    // would clear m_allSelected without this flag.
    m_selecting = true;
    // Resets the flag on every way out of the function, so later changes by the user are noticed
    // again.
    struct ClearSelecting
    {
        bool& flag;
        ~ClearSelecting() { flag = false; }
    } clearSelecting{m_selecting};
    selection->clearSelection();
    if (m_outputList->count() > 0) {
        const QModelIndex first = m_outputList->model()->index(0, 0);
        const QModelIndex last = m_outputList->model()->index(m_outputList->count() - 1, 0);
        selection->select(QItemSelection(first, last), QItemSelectionModel::Select);
    }
    m_allSelected = true;
}

void DebugOverlayWindow::OnOutputSelectionChanged()
{
    // A selection changed by the user is no longer a select-all, even if it happens to cover all
    // items.
    if (!m_selecting)
        m_allSelected = false;
}

void DebugOverlayWindow::CopyOutput()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (m_outputText.isEmpty() || !clipboard)
        return;
    const int count = m_outputList->count();
    const qsizetype selected = m_outputList->selectedItems().size();
    QString text = m_outputText;
    // With 2 of 5 items selected, those two are joined; with 0 or 5, the full text is used, which
    // keeps long lines unbroken. After a select-all, output appended later doesn't change the
    // selection, so m_allSelected stays set and the copy includes it.
    if (!m_allSelected && selected >= 1 && selected < count) {
        QStringList parts;
        // Walking by row puts the parts in list order, whatever order they were selected in.
        for (int row = 0; row < count; ++row) {
            if (m_outputList->item(row)->isSelected())
                parts.append(m_outputList->item(row)->data(kTextRole).toString());
        }
        text = parts.join(kLineBreak);
    }
    clipboard->setText(text, QClipboard::Clipboard);
}

void DebugOverlayWindow::ShowOutputContextMenu(const QPoint& position)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(LanguageUtilities::GetTranslation(QStringLiteral("DebugCopy")));
    connect(copy, &QAction::triggered, this, &DebugOverlayWindow::CopyOutput);
    // A scroll area reports the position in viewport coordinates, hence the mapping from the
    // viewport. The call blocks until the menu closes, so the menu can live on the stack.
    menu.exec(m_outputList->viewport()->mapToGlobal(position));
}

// ---- Keys and closing ----------------------------------------------------------------------

bool DebugOverlayWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!isKey)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Qt sends this event before it tries shortcuts; accepting it makes the combination arrive as
    // an ordinary KeyPress, which is handled further down.
    if (event->type() == QEvent::ShortcutOverride) {
        // Keeps application shortcuts from taking the keys that the console handles itself.
        const bool own = watched == m_outputList ? IsControlKey(key, Qt::Key_A) || IsControlKey(key, Qt::Key_C)
                                                 : IsControlKey(key, Qt::Key_Return) || IsControlKey(key, Qt::Key_Enter);
        if (own)
            event->accept();
        return false;
    }
    if (watched == m_scriptInput)
        return HandleInputKey(key);
    if (watched == m_outputList)
        return HandleOutputKey(key);
    return QWidget::eventFilter(watched, event);
}

bool DebugOverlayWindow::HandleInputKey(QKeyEvent* key)
{
    // Return is the main key and Enter the one on the keypad.
    if (!IsControlKey(key, Qt::Key_Return) && !IsControlKey(key, Qt::Key_Enter))
        return false;
    RunScriptAsync();
    // Consumed even when no run starts, for example on blank input, so the editor never sees the
    // combination.
    return true;
}

bool DebugOverlayWindow::HandleOutputKey(QKeyEvent* key)
{
    if (IsControlKey(key, Qt::Key_A)) {
        // Replaces the list's built-in select-all, which would leave m_allSelected unset.
        SelectAllOutput();
        return true;
    }
    if (IsControlKey(key, Qt::Key_C)) {
        // Only a select-all is copied by key; a partial selection is copied from the context menu.
        if (m_allSelected)
            CopyOutput();
        // Consumed without a copy too, because the item view's own Ctrl+C would otherwise put the
        // current item on the clipboard.
        return true;
    }
    return false;
}

void DebugOverlayWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Emitted after the base class has handled the event, so a refused close leaves the setting
    // alone. Hiding sends no close event and never gets here.
    if (event->isAccepted())
        Q_EMIT DisableRequested();
}

} // namespace qzo
