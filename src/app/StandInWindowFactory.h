#pragma once

#include "app/IMainWindowFactory.h"

namespace qzo {

// Makes the stand-in main window until the full browser window exists.
class StandInWindowFactory : public IMainWindowFactory
{
public:
    std::unique_ptr<QWidget> CreateMainWindow(AppConfig& config) override;
    std::unique_ptr<QWidget> CreateDefaultMainWindow() override;
};

} // namespace qzo
