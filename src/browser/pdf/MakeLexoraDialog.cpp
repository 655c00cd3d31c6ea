/*
 * Builds and runs a modal yes-or-no dialog whose answer is stored by Close, where the buttons,
 * Escape and Enter meet. The constructor creates the widgets, fills in the texts and applies the
 * look; showing the dialog applies the look again, centres the window and schedules the keyboard
 * focus. Key presses reach HandleKey by two roads, the event filter on the children and the
 * dialog's own keyPressEvent, and there become focus moves, zoom steps or an answer.
 * ApplyAppearance multiplies the settings' scale by the dialog's own zoom, so a zoom step just
 * runs it again.
 */
#include "browser/pdf/MakeLexoraDialog.h"

#include "core/AppConfig.h"
#include "core/NumberRounding.h"
#include "core/languages/LanguageUtilities.h"
#include "core/visuals/SettingsVisualUtilities.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qzo {

namespace {

QString Css(Color color)
{
    return color.ToQColor().name(QColor::HexArgb);
}

// Turns an sRGB channel of 0 to 255 into linear light from 0 to 1. Very dark values take the
// straight part of the curve: 10 gives 0.0392 and is divided by 12.92, while 11 gives 0.0431 and
// goes through the power.
double Linearise(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The order of the two luminances does not matter. The 0.05 keeps the divisor above zero for
// black; white against black gives 1.05 / 0.05 = 21, the highest ratio.
double Contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QLabel* MakeText(const QString& name, QWidget* parent, bool focusable)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    // Must come after setTextInteractionFlags, which sets a focus policy of its own on the label
    // and would override this one.
    label->setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
    return label;
}

} // namespace

MakeLexoraDialog::MakeLexoraDialog(const AppConfig& settings, const QString& pdfPath, QWidget* owner,
                                   const QString& documentName)
    : QDialog(owner)
    , m_settings(settings)
    , m_pdfPath(pdfPath)
{
    // First, because the texts, connections and styles below all work on the widgets it creates.
    BuildLayout();
    setWindowTitle(LanguageUtilities::GetTranslation(QStringLiteral("MakeLexoraTitle")));
    m_title->setText(windowTitle());
    m_description->setText(LanguageUtilities::GetTranslation(QStringLiteral("MakeLexoraDescription")));
    m_fileLabel->setText(LanguageUtilities::GetTranslation(QStringLiteral("MakeLexoraFile")));
    // The given document name wins; a blank one falls back to the file name within the path, and a
    // blank path leaves the line empty.
    if (!documentName.trimmed().isEmpty())
        m_fileName->setText(documentName);
    else
        m_fileName->setText(pdfPath.trimmed().isEmpty() ? QString() : QFileInfo(pdfPath).fileName());
    m_cancel->setText(LanguageUtilities::GetTranslation(QStringLiteral("MakeLexoraCancel")));
    m_confirm->setText(LanguageUtilities::GetTranslation(QStringLiteral("MakeLexoraConfirm")));
    connect(m_confirm, &QPushButton::clicked, this, [this] { Close(true); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Close(false); });
    ApplyAppearance();
    setAccessibleName(windowTitle());
    // Copied from the shown texts, so this has to follow the setText calls above.
    for (QLabel* text : {m_title, m_description, m_fileLabel, m_fileName})
        text->setAccessibleName(text->text());
    for (QPushButton* button : {m_cancel, m_confirm})
        button->setAccessibleName(button->text());
}

void MakeLexoraDialog::BuildLayout()
{
    setObjectName(QStringLiteral("MakeLexoraDialog"));
    setModal(true);
    setMinimumWidth(480);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Ties the dialog to the size its layout asks for, so it grows and shrinks with the content
    // width that ApplyAppearance sets.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("RootContentPanel"));
    m_content->setFixedWidth(640);
    outer->addWidget(m_content);
    auto* panel = new QVBoxLayout(m_content);
    panel->setContentsMargins(32, 32, 32, 32);
    panel->setSpacing(18);
    m_title = MakeText(QStringLiteral("TitleTextBlock"), m_content, true);
    m_description = MakeText(QStringLiteral("DescriptionTextBlock"), m_content, true);
    auto* box = new QFrame(m_content);
    box->setObjectName(QStringLiteral("FileBox"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(14, 14, 14, 14);
    boxLayout->setSpacing(4);
    m_fileLabel = MakeText(QStringLiteral("FileLabelTextBlock"), box, false);
    m_fileName = MakeText(QStringLiteral("FileNameTextBlock"), box, true);
    // A web PDF is named by its server: the name is shown as it is, never read as markup.
    m_fileName->setTextFormat(Qt::PlainText);
    boxLayout->addWidget(m_fileLabel);
    boxLayout->addWidget(m_fileName);
    auto* buttons = new QGridLayout();
    buttons->setHorizontalSpacing(16);
    m_cancel = new QPushButton(m_content);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_confirm = new QPushButton(m_content);
    m_confirm->setObjectName(QStringLiteral("ConfirmButton"));
    for (QPushButton* button : {m_cancel, m_confirm}) {
        // Keeps QDialog from choosing a default button for Enter; HandleKey decides that key by
        // where the focus is.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::StrongFocus);
    }
    buttons->addWidget(m_cancel, 0, 0);
    buttons->addWidget(m_confirm, 0, 1);
    buttons->setColumnStretch(0, 1);
    buttons->setColumnStretch(1, 1);
    panel->addWidget(m_title);
    panel->addWidget(m_description);
    panel->addWidget(box);
    panel->addLayout(buttons);
    // The focused child gets a key press before the dialog does and could use it up, so the dialog
    // listens in on each one. This runs last because a widget added later would not be found.
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* child : children)
        child->installEventFilter(this);
}

void MakeLexoraDialog::ApplyAppearance()
{
    SettingsVisualUtilities::ApplyResources(this, m_settings);
    SettingsVisualUtilities::ApplyTypography(this, m_settings);
    const SettingsVisualPalette palette = SettingsVisualUtilities::CreatePalette(m_settings);
    const Color accent = m_settings.GlobalAccentColor;
    const Color primaryForeground = LegibleForeground(accent);
    // A settings scale below 1.0 counts as 1.0, so only the dialog's own zoom can make it smaller.
    // At a combined scale of 1.5 the content is 960 wide and the 26 px title becomes 39.0px.
    const double scale = std::max(1.0, m_settings.AppScaleFactor) * m_zoom;
    const auto px = [scale](double size) { return QString::number(size * scale, 'f', 1) + QStringLiteral("px"); };
    m_content->setFixedWidth(static_cast<int>(std::lround(640 * scale)));
    // Each arg call binds to its own literal before the two are joined, so the place numbers start
    // afresh in the button part: %1 is the surface colour above and the foreground colour there.
    setStyleSheet(QStringLiteral(
        "#MakeLexoraDialog, #RootContentPanel { background: %1; }"
        "#TitleTextBlock { color: %2; font-size: %6; font-weight: 600; }"
        "#DescriptionTextBlock { color: %3; font-size: %7; }"
        "#FileLabelTextBlock { color: %4; font-size: %8; font-weight: 600; }"
        "#FileNameTextBlock { color: %3; font-size: %9; }"
        "#FileBox { border: 1px solid %5; background: transparent; }")
        .arg(Css(palette.Surface), Css(accent), Css(palette.Foreground), Css(palette.Muted), Css(palette.CardBorder),
            px(26), px(16), px(13), px(15))
        + QStringLiteral(
        "#CancelButton, #CancelButton:hover { background: transparent; color: %1; border: 1px solid %2;"
        " padding: %4 %5; font-size: %6; }"
        "#ConfirmButton, #ConfirmButton:hover { background: %2; color: %3; border: 1px solid %2;"
        " padding: %4 %5; font-size: %6; }"
        "#CancelButton:focus, #ConfirmButton:focus { border: 3px solid %1; }")
        .arg(Css(palette.Foreground), Css(accent), Css(primaryForeground), px(9), px(12), px(15)));
    // The new font sizes and paddings change the wanted size, and CentreOnOwner relies on the
    // result.
    adjustSize();
}

// The weights add up to 1, so black gives 0 and white gives 1. The alpha channel is not taken into
// account.
double MakeLexoraDialog::RelativeLuminance(Color color)
{
    return 0.2126 * Linearise(color.R) + 0.7152 * Linearise(color.G) + 0.0722 * Linearise(color.B);
}

// Picks black or white, whichever contrasts more with the accent; a tie goes to black. Pure red
// has luminance 0.2126, which gives about 5.25 with black and 4.0 with white, so black; pure blue
// has 0.0722, about 2.4 against 8.6, so white.
Color MakeLexoraDialog::LegibleForeground(Color accent)
{
    const double luminance = RelativeLuminance(accent);
    const double withBlack = Contrast(luminance, 0.0);
    const double withWhite = Contrast(luminance, 1.0);
    return withBlack >= withWhite ? Color::FromArgb(0xFF000000) : Color::FromArgb(0xFFFFFFFF);
}

// The limits are applied after rounding, so the result stays within them. For example, 1.1 plus
// 0.1 is 1.2000000000000002 in floating point and is rounded to 1.2.
double MakeLexoraDialog::NextZoom(double zoom, double step)
{
    // Rounded in tenths so that repeated steps never drift; halves go to the even tenth.
    return std::clamp(NumberRounding::RoundHalfToEven(zoom + step, 1), MinimumZoom, MaximumZoom);
}

void MakeLexoraDialog::ApplyZoom()
{
    ApplyAppearance();
}

bool MakeLexoraDialog::MoveFocus(bool forward)
{
    QList<QWidget*> candidates;
    for (QWidget* child : findChildren<QWidget*>()) {
        // Labels made focusable take part as well, so their texts can be reached by keyboard; the
        // file label has no focus policy and is passed over.
        if (child->focusPolicy() & Qt::TabFocus && child->isEnabled() && child->isVisibleTo(this))
            candidates.append(child);
    }
    // Reading order: top to bottom, then left to right.
    std::stable_sort(candidates.begin(), candidates.end(), [this](QWidget* a, QWidget* b) {
        // Positions are mapped to the dialog because the file name sits inside the box, and its
        // own coordinates could not be compared with those of the other widgets.
        const QPoint pa = a->mapTo(this, QPoint());
        const QPoint pb = b->mapTo(this, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    if (candidates.isEmpty())
        return false;
    QWidget* focused = QApplication::focusWidget();
    qsizetype current = -1;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (focused && (focused == candidates[i] || candidates[i]->isAncestorOf(focused)))
            current = i;
    }
    // Without a current widget the move starts at the first candidate going forward and at the
    // last going back. Otherwise it stops at the ends instead of wrapping: with five candidates,
    // forward from index 4 gives 5, clamped to 4.
    qsizetype target = 0;
    if (current < 0)
        target = forward ? 0 : candidates.size() - 1;
    else
        target = std::clamp<qsizetype>(current + (forward ? 1 : -1), 0, candidates.size() - 1);
    candidates[target]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool MakeLexoraDialog::HandleKey(QKeyEvent* event)
{
    // The arrows of the number pad carry the keypad modifier; with it masked out they move the
    // focus like the others.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Down || key == Qt::Key_Up))
        return MoveFocus(key == Qt::Key_Down);
    // Tab is taken over only while the focus lies outside the dialog, to bring it back; inside,
    // Qt's own tab order applies.
    if (key == Qt::Key_Tab && !isAncestorOf(QApplication::focusWidget())) {
        EnsureDialogKeyboardFocus(true);
        return true;
    }
    if (key == Qt::Key_Escape) {
        Close(false);
        return true;
    }
    // Enter confirms from wherever the focus is, a text label included, except on the cancel
    // button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget* focused = QApplication::focusWidget();
        const bool onCancel = focused && (focused == m_cancel || m_cancel->isAncestorOf(focused));
        Close(!onCancel);
        return true;
    }
    // Other modifiers may be held too, as plus needs Shift on some keyboards. A zoom key is taken
    // even at a limit, where the zoom stays as it was; with other keys the step stays 0.0 and the
    // press goes on.
    if (modifiers.testFlag(Qt::AltModifier)) {
        double step = 0.0;
        if (key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_BracketLeft)
            step = ZoomStep;
        else if (key == Qt::Key_Minus || key == Qt::Key_BracketRight)
            step = -ZoomStep;
        if (step != 0.0) {
            m_zoom = NextZoom(m_zoom, step);
            ApplyZoom();
            return true;
        }
    }
    return false;
}

// Returning true keeps a handled press from the child. Only KeyPress is examined, so releases and
// other events take their usual way.
bool MakeLexoraDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Reached when the dialog itself has the focus or a child ignored the press.
void MakeLexoraDialog::keyPressEvent(QKeyEvent* event)
{
    if (HandleKey(event))
        return;
    QDialog::keyPressEvent(event);
}

void MakeLexoraDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ApplyAppearance();
    CentreOnOwner();
    ScheduleDialogKeyboardFocus(true);
}

void MakeLexoraDialog::CentreOnOwner()
{
    // Over the middle of the window it asks for, at every opening: its size is known only now
    // that its appearance is applied.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        return;
    QRect frame = frameGeometry();
    const QPoint ownerCentre = owner->mapToGlobal(owner->rect().center());
    frame.moveCenter(ownerCentre);
    // Never over the top of the screen, where the window's title bar would go out of reach.
    if (const QScreen* screen = owner->screen()) {
        // QRect::right is the last pixel inside, hence the + 1: with pixels 0 to 1919 and a frame
        // 700 wide, the left edge may go up to 1220. The inner max keeps the upper limit from
        // falling below the lower one, which std::clamp forbids; a frame larger than the screen
        // then starts at its left or top edge.
        const QRect available = screen->availableGeometry();
        frame.moveLeft(std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() - frame.width() + 1)));
        frame.moveTop(std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() - frame.height() + 1)));
    }
    // For a window, move places the frame's corner, not the content's, which is why frameGeometry
    // was used above.
    move(frame.topLeft());
}

void MakeLexoraDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Not forced on reactivation, so a focus already inside the dialog stays on its widget.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ScheduleDialogKeyboardFocus(false);
}

void MakeLexoraDialog::ScheduleDialogKeyboardFocus(bool force)
{
    // A freshly shown or reactivated dialog does not always own the keyboard at once.
    QPointer<MakeLexoraDialog> guard(this);
    // Only this first try may be forced. The later two return early once the dialog is active and
    // holds the focus, so they do not pull it back to the confirm button after the user has moved
    // on.
    QTimer::singleShot(0, this, [guard, force] { if (guard) guard->EnsureDialogKeyboardFocus(force); });
    QTimer::singleShot(150, this, [guard] { if (guard) guard->EnsureDialogKeyboardFocus(false); });
    QTimer::singleShot(500, this, [guard] { if (guard) guard->EnsureDialogKeyboardFocus(false); });
}

void MakeLexoraDialog::EnsureDialogKeyboardFocus(bool force)
{
    if (!isVisible())
        return;
    if (!force && isActiveWindow() && isAncestorOf(QApplication::focusWidget()))
        return;
    raise();
    activateWindow();
    const auto usable = [](QWidget* w) { return w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus; };
    // The confirm button comes first, so Enter right after opening confirms. The title is the last
    // resort and is taken without the test.
    QWidget* target = usable(m_confirm) ? static_cast<QWidget*>(m_confirm)
        : usable(m_cancel)              ? static_cast<QWidget*>(m_cancel)
                                        : static_cast<QWidget*>(m_title);
    target->setFocus(Qt::OtherFocusReason);
}

void MakeLexoraDialog::Close(bool confirmed)
{
    // Stored before accept or reject, because both emit signals at once and a connected slot may
    // already ask for the answer.
    m_confirmed = confirmed;
    if (confirmed)
        accept();
    else
        reject();
}

} // namespace qzo
