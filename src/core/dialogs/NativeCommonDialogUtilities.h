#pragma once

#include "core/dialogs/ICommonDialogBackend.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace qzo {

// Shows the colour and font dialogs over the window that asked for them and reports the choice.
// Because the Escape that closes a dialog can also reach the window behind it, key handlers ask
// ShouldSuppressOwnerEscape: true while a dialog is open and for 500 ms after the last one closed.
// UI thread only.
class NativeCommonDialogUtilities
{
public:
    using UtcClock = std::function<QDateTime()>;

    static constexpr qint64 EscapeSuppressionMilliseconds = 500;

    explicit NativeCommonDialogUtilities(ICommonDialogBackend& backend, UtcClock utcNow = {});

    // The process-wide utilities over the toolkit's dialogs.
    static NativeCommonDialogUtilities& Shared();

    // True with the chosen colour (the initial colour's alpha kept) when the user confirmed;
    // false with the initial colour when the user cancelled or the dialog failed.
    bool TryShowColorDialog(QWidget* owner, const QColor& initial, QColor& color);
    // True with the chosen face name when the user confirmed a non-blank one; otherwise false
    // with the initial family name.
    bool TryShowFontDialog(QWidget* owner, const QString& initialFamily, QString& familyName);

    bool ShouldSuppressOwnerEscape() const;

    // The top-level window of the owner, or none.
    static QWidget* GetOwnerWindowHandle(QWidget* owner);

    int OpenDialogCount() const { return m_openDialogs; }

private:
    void BeginCommonDialog();
    void EndCommonDialog();

    ICommonDialogBackend& m_backend;
    UtcClock m_utcNow;
    int m_openDialogs = 0;
    std::optional<QDateTime> m_lastClose;  // none until the first dialog closed
};

} // namespace qzo
