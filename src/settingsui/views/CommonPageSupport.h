#pragma once

#include "settingsui/cards/SelectSettingCard.h"

#include <QString>

namespace qzo {

class AppConfig;
class SettingsControl;

// What the common settings pages share: translated texts, the header of a sub-page and the look
// a select card gives its option picker.
class CommonPageSupport
{
public:
    static QString Text(const char* key);
    // The sub-page header with its back card, then the group header.
    static void AddSubPageHeaders(SettingsControl& panel, const char* titleKey, const char* groupKey);
    // The accent of the record and its standard cursor for the option picker's indicator.
    static SelectSettingCard::PickerLook PickerLookOf(const AppConfig& settings);
};

} // namespace qzo
