#pragma once

#include <QWidget>

#include <memory>

namespace qzo {

class AppConfig;

// Makes the browser's main window. Start-up asks for the window with the settings
// record; when that throws, it asks for one with default settings instead.
class IMainWindowFactory
{
public:
    virtual ~IMainWindowFactory() = default;

    // A window that uses this record for its whole life and writes the settings file
    // when it closes.
    virtual std::unique_ptr<QWidget> CreateMainWindow(AppConfig& config) = 0;

    // A window with a fresh default record of its own, whose closing does not write
    // the settings file.
    virtual std::unique_ptr<QWidget> CreateDefaultMainWindow() = 0;
};

} // namespace qzo
