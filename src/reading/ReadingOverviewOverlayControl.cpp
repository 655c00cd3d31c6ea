/*
 * A layer that takes its place in the host but never appears, whatever visibility callers ask for.
 */
#include "reading/ReadingOverviewOverlayControl.h"

#include "core/cursors/CursorStateUtilities.h"

namespace qzo {

ReadingOverviewOverlayControl::ReadingOverviewOverlayControl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReadingOverviewOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QWidget::setVisible(false);
}

void ReadingOverviewOverlayControl::setVisible(bool /*visible*/)
{
    // QWidget routes show() and hide() through this virtual, so both end here.
    QWidget::setVisible(false);
}

void ReadingOverviewOverlayControl::ApplyApplicationCursor(bool on)
{
    CursorStateUtilities::ApplyCursor(this, on);
}

} // namespace qzo
