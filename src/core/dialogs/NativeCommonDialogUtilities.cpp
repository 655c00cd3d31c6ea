/*
 * Brackets each backend dialog call between BeginCommonDialog and EndCommonDialog, which keep a
 * count of open dialogs and the time when it last fell to zero. ShouldSuppressOwnerEscape reads
 * those two fields, so both calls must surround the modal loop. Exceptions end in the Try methods
 * and become an unconfirmed result.
 */
#include "core/dialogs/NativeCommonDialogUtilities.h"

#include "core/dialogs/QtCommonDialogBackend.h"

#include <QWidget>


namespace qzo {

NativeCommonDialogUtilities::NativeCommonDialogUtilities(ICommonDialogBackend& backend, UtcClock utcNow)
    : m_backend(backend),
      m_utcNow(utcNow ? std::move(utcNow) : UtcClock([] { return QDateTime::currentDateTimeUtc(); }))
{
}

NativeCommonDialogUtilities& NativeCommonDialogUtilities::Shared()
{
    static QtCommonDialogBackend backend;
    // Holds a reference to the backend, which is declared first and therefore destroyed last.
    static NativeCommonDialogUtilities shared(backend);
    return shared;
}

QWidget* NativeCommonDialogUtilities::GetOwnerWindowHandle(QWidget* owner)
{
    return owner ? owner->window() : nullptr;
}

bool NativeCommonDialogUtilities::TryShowColorDialog(QWidget* owner, const QColor& initial, QColor& color)
{
    color = initial;
    bool confirmed = false;
    BeginCommonDialog();
    try {
        if (const auto chosen = m_backend.ShowColorDialog(GetOwnerWindowHandle(owner), initial)) {
            color = QColor(chosen->red(), chosen->green(), chosen->blue(), initial.alpha());
            confirmed = true;
        }
    } catch (...) {
        color = initial;
    }
    // Reached after an answer, a cancel or an exception, as the catch above swallows them;
    // otherwise the count would stay raised.
    EndCommonDialog();
    return confirmed;
}

bool NativeCommonDialogUtilities::TryShowFontDialog(QWidget* owner, const QString& initialFamily, QString& familyName)
{
    familyName = initialFamily;
    bool confirmed = false;
    BeginCommonDialog();
    try {
        const auto chosen = m_backend.ShowFontDialog(GetOwnerWindowHandle(owner), initialFamily);
        // Trimming serves the blank test alone; the name is handed on untrimmed.
        if (chosen && !chosen->trimmed().isEmpty()) {
            familyName = *chosen;
            confirmed = true;
        }
    } catch (...) {
        familyName = initialFamily;
    }
    EndCommonDialog();
    return confirmed;
}

bool NativeCommonDialogUtilities::ShouldSuppressOwnerEscape() const
{
    if (m_openDialogs > 0)
        return true;
    // Closed 499 ms ago still suppresses, 500 ms no longer does.
    return m_lastClose && m_lastClose->msecsTo(m_utcNow()) < EscapeSuppressionMilliseconds;
}

void NativeCommonDialogUtilities::BeginCommonDialog()
{
    ++m_openDialogs;
}

void NativeCommonDialogUtilities::EndCommonDialog()
{
    m_openDialogs = std::max(0, m_openDialogs - 1);
    if (m_openDialogs == 0)
        m_lastClose = m_utcNow();
}

} // namespace qzo
