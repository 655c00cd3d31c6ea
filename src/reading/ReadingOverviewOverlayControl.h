#pragma once

#include "core/cursors/IApplicationCursorAware.h"

#include <QWidget>

namespace qzo {

// The place of the reading overview in the host's layers. The browser offers no overview of a
// page's sections, so this layer stays hidden and empty; it is kept so that everything that asks
// about the overview (the surface watchdogs, the pointer routing, the cursor switch) gets a
// real, always-false answer from a real control.
class ReadingOverviewOverlayControl final : public QWidget, public IApplicationCursorAware
{
public:
    explicit ReadingOverviewOverlayControl(QWidget* parent = nullptr);

    // Stays hidden whatever is asked of it.
    void setVisible(bool visible) override;

    void ApplyApplicationCursor(bool on) override;
};

} // namespace qzo
