#pragma once

#include "core/dialogs/ICommonDialogBackend.h"

namespace qzo {

// The common dialogs of the UI toolkit (QColorDialog, QFontDialog).
class QtCommonDialogBackend : public ICommonDialogBackend
{
public:
    std::optional<QColor> ShowColorDialog(QWidget* owner, const QColor& initial) override;
    std::optional<QString> ShowFontDialog(QWidget* owner, const QString& initialFamily) override;
};

} // namespace qzo
