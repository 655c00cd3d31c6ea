/*
 * Picks between two LexoraWindow constructors: with the caller's record for a normal start,
 * without one for the fallback.
 */
#include "app/LexoraWindowFactory.h"

#include "browser/LexoraWindow.h"

namespace qzo {

std::unique_ptr<QWidget> LexoraWindowFactory::CreateMainWindow(AppConfig& config)
{
    return std::make_unique<LexoraWindow>(config);
}

std::unique_ptr<QWidget> LexoraWindowFactory::CreateDefaultMainWindow()
{
    return std::make_unique<LexoraWindow>();
}

} // namespace qzo
