#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace qzo {

// Shows the system's colour and font dialogs modally over an owner window (or none).
// Each answers the confirmed choice, or nothing when the user cancelled; a failing dialog may throw.
class ICommonDialogBackend
{
public:
    virtual ~ICommonDialogBackend() = default;

    // The dialog starts at the initial colour; only red, green and blue of the answer are used.
    virtual std::optional<QColor> ShowColorDialog(QWidget* owner, const QColor& initial) = 0;
    // The dialog offers the installed fonts and starts at the initial family; answers the face name.
    virtual std::optional<QString> ShowFontDialog(QWidget* owner, const QString& initialFamily) = 0;
};

} // namespace qzo
