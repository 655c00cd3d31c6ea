#pragma once

#include "app/IMainWindowFactory.h"

namespace qzo {

// Makes the browser window.
class LexoraWindowFactory : public IMainWindowFactory
{
public:
    std::unique_ptr<QWidget> CreateMainWindow(AppConfig& config) override;
    std::unique_ptr<QWidget> CreateDefaultMainWindow() override;
};

} // namespace qzo
