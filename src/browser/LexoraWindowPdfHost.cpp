/*
 * Gives the PDF workflow what it needs of the browser window: page state, navigation, settings and
 * masks, toasts, delays and a file dialog. The window is held by reference and so has to outlive
 * this object. Waiting for a toast goes through the window's register of waits: the coroutine is
 * parked under a ticket and resumed after the toast ends, or it ends with an error when the window
 * closes first. Two of the navigation calls leave marks that the window's source handling and
 * route checks read later.
 */
#include "browser/LexoraWindowPdfHost.h"

#include "browser/LexoraWindow.h"
#include "core/AppConfig.h"
#include "browser/chrome/ReadingSettingsController.h"
#include "browser/chrome/ToastPresenter.h"
#include "core/UiDispatcher.h"
#include "core/dialogs/DialogEndAwaiter.h"
#include "core/languages/LanguageUtilities.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>

namespace qzo {

namespace {

// co_await ToastEndAwaiter{...}: resumes once the toast's time ran out or it gave way to another;
// ends with WindowClosedError when the window goes first.
struct ToastEndAwaiter
{
    WindowWaits& waits;
    std::shared_ptr<bool> windowAlive;
    ToastPresenter& toast;
    quint64 number;
    bool abandoned = false;

    // A toast that has already ended must not be waited for, since its ToastEnded signal would not
    // come again.
    bool await_ready() const { return !toast.IsToastRunning(number); }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        // Without a ticket there is nothing to resume later; returning false lets the coroutine
        // carry on at once, into await_resume.
        const std::optional<WindowWaits::Ticket> ticket = waits.Add(handle, &abandoned);
        if (!ticket)
            return false;
        // Shared so that the handler can drop its own connection: the value is filled in only
        // after connect has returned, and the lambda's copy of the pointer sees it.
        auto connection = std::make_shared<QMetaObject::Connection>();
        WindowWaits* const open = &waits;
        *connection = QObject::connect(&toast, &ToastPresenter::ToastEnded, &toast,
            [open, alive = windowAlive, connection, number = number, ticket = *ticket, presenter = &toast](quint64 ended) {
                if (ended != number)
                    return;
                QObject::disconnect(*connection);
                // Resumed on a later turn, not inside the call that replaced the toast.
                UiDispatcher::Post(presenter, [open, alive, ticket] {
                    // The window may close between the post and this turn; its waits are touched
                    // only while the flag says it is alive.
                    if (*alive)
                        open->Resume(ticket);
                }, UiPriority::Input);
            });
        return true;
    }
    void await_resume() const
    {
        if (abandoned)
            throw WindowClosedError();
    }
};

} // namespace

LexoraWindowPdfHost::LexoraWindowPdfHost(LexoraWindow& window, OpenDialogStartFolder startFolder)
    : m_window(window)
    , m_startFolder(std::move(startFolder))
{
}

const AppConfig& LexoraWindowPdfHost::Settings() const { return *m_window.m_config; }
QWidget* LexoraWindowPdfHost::DialogOwner() { return &m_window; }
bool LexoraWindowPdfHost::IsSettingsPanelOpen() const { return m_window.m_settingsVisible; }
bool LexoraWindowPdfHost::IsPdfDocumentMode() const { return m_window.m_pdfDocumentMode; }
bool LexoraWindowPdfHost::IsInteractiveStartupComplete() const { return m_window.m_isInteractiveStartupComplete; }
QString LexoraWindowPdfHost::WebViewAddress() const { return m_window.m_webView->CurrentAddressString(); }
QString LexoraWindowPdfHost::LastKnownPageAddress() const { return m_window.m_currentPageAddress; }
bool LexoraWindowPdfHost::IsAddressBarTyping() const { return m_window.m_addressBarTypingSession; }

void LexoraWindowPdfHost::ShowAddressInAddressBar(const QString& address)
{
    m_window.m_urlBox->setText(address);
}

QCoro::Task<> LexoraWindowPdfHost::NavigateToAddressAsync(QString address)
{
    // Until the next page is noted, no real address matches the empty one, so a restyling still
    // waiting for the old page stops at its check.
    m_window.m_currentPageAddress.clear();
    co_await m_window.m_webView->RenderHTMLCore(std::move(address), true, true);
}

QCoro::Task<> LexoraWindowPdfHost::ShowInFreshWebViewAsync(QString path, bool keepReadMode)
{
    // Set before the load, because RunSourcePipeline looks for it when the source changes. The
    // pair copies the path before the call below moves it away.
    if (keepReadMode)
        m_window.m_readModeKeptForSource = std::make_pair(path, m_window.m_config->SelectedAccessibilityReadMode);
    co_await m_window.m_webView->RenderHTMLWithFreshWebView(std::move(path), false, true);
}

void LexoraWindowPdfHost::UpdatePdfViewerHotKeyStateForAddress(const QString& address)
{
    m_window.UpdatePdfViewerHotKeyStateForAddress(address);
}

QCoro::Task<> LexoraWindowPdfHost::ApplyCurrentSettingsAsync()
{
    co_await m_window.ApplyCurrentSettingsAsync(true);
}

std::optional<int> LexoraWindowPdfHost::BeginReadabilityLoadMaskIfEnabled()
{
    return m_window.BeginReadabilityLoadMaskIfEnabled();
}

void LexoraWindowPdfHost::HideReadabilityLoadMaskIfCurrent(std::optional<int> token)
{
    m_window.HideReadabilityLoadMaskIfCurrent(token);
}

QCoro::Task<> LexoraWindowPdfHost::ShowToastAsync(QString text, int durationMs, bool progress)
{
    const quint64 toast = m_window.m_readingSettings->ShowToastMessage(text, durationMs, progress);
    co_await ToastEndAwaiter{m_window.m_waits, m_window.m_alive, *m_window.m_toast, toast};
}

void LexoraWindowPdfHost::CancelAndHideToast()
{
    m_window.m_readingSettings->CancelAndHideToast();
}

void LexoraWindowPdfHost::SetModalDialogCursor(bool modal)
{
    // The dialog shows the system's own pointer; the window's cursor comes back afterwards.
    if (modal == m_modalCursor)
        return;
    // Qt stacks override cursors, so a second set would need a second restore. Noting the state
    // lets a repeated call return above, and one set stays matched by one restore.
    m_modalCursor = modal;
    if (modal)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void LexoraWindowPdfHost::SchedulePendingStartupSurfaceRecoveryAfterModalDialogs()
{
    m_window.SchedulePendingStartupSurfaceRecoveryAfterModalDialogs();
}

void LexoraWindowPdfHost::PostAtBackgroundPriority(std::function<void()> action)
{
    m_window.Post(std::move(action), UiPriority::Background);
}

QCoro::Task<> LexoraWindowPdfHost::DelayAsync(std::chrono::milliseconds delay)
{
    co_await m_window.Delay(delay);
}

QCoro::Task<std::optional<QString>> LexoraWindowPdfHost::PickDocumentFileAsync()
{
    QPointer<QFileDialog> dialog = new QFileDialog(&m_window, LanguageUtilities::GetTranslation(QStringLiteral("OpenPdfTitle")));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QString typeName = LanguageUtilities::GetTranslation(QStringLiteral("OpenPdfFileType"));
    // A lookup that gives back the key itself counts as untranslated; the filter then consists of
    // the extensions alone.
    if (typeName == QStringLiteral("OpenPdfFileType"))
        typeName.clear();
    dialog->setNameFilter(typeName + QStringLiteral(" (*.pdf *.html *.htm)"));
    dialog->setDirectory(m_startFolder.StartFolder());
    dialog->open();
    // Opening the dialog does not block; the coroutine waits here instead. The dialog is a child
    // of the window and can be destroyed during the wait, which the QPointer then shows as null.
    const std::optional<int> result = co_await DialogEndAwaiter(dialog.get());
    if (!dialog || !result)
        co_return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    dialog->deleteLater();
    if (*result != QDialog::Accepted || files.isEmpty())
        co_return std::nullopt;
    m_startFolder.RememberChosenFile(files.front());
    co_return files.front();
}

} // namespace qzo
