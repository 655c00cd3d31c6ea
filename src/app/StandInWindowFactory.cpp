/*
 * Builds StandInMainWindow in its two forms: on the caller's record with saving at close, or on
 * its own record without.
 */
#include "app/StandInWindowFactory.h"

#include "app/StandInMainWindow.h"

namespace qzo {

std::unique_ptr<QWidget> StandInWindowFactory::CreateMainWindow(AppConfig& config)
{
    return std::make_unique<StandInMainWindow>(config, true);
}

std::unique_ptr<QWidget> StandInWindowFactory::CreateDefaultMainWindow()
{
    return std::make_unique<StandInMainWindow>();
}

} // namespace qzo
