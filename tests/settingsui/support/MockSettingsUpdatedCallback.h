/*
 * Lets tests check which change reports arrive and how often. The methods take no arguments and
 * return nothing, so the values behind a report, such as a stored colour, have to be read from the
 * config.
 */
#pragma once

#include "core/listeners/ISettingsUpdatedCallback.h"

#include <gmock/gmock.h>

namespace qzo {

// Sees every change report the settings panel sends to the window.
class MockSettingsUpdatedCallback : public ISettingsUpdatedCallback
{
public:
    MOCK_METHOD(void, UpdatedColor, (), (override));
    MOCK_METHOD(void, UpdatedFont, (), (override));
    MOCK_METHOD(void, UpdatedMode, (), (override));
    MOCK_METHOD(void, UpdatedWeight, (), (override));
    MOCK_METHOD(void, UpdatedUIScale, (), (override));
    MOCK_METHOD(void, UpdatedAccent, (), (override));
    MOCK_METHOD(void, UpdatedWindowTitle, (), (override));
    MOCK_METHOD(void, UpdatedCursor, (), (override));
    MOCK_METHOD(void, UpdatedCrashPrevention, (), (override));
};

} // namespace qzo
