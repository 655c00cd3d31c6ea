#pragma once

namespace qzo {

// The section the settings panel shows.
enum class SettingsSectionKind : int
{
    Colors = 0,
    Font = 1,
    Mode = 2,
    Weight = 3,
    Common = 4,
};

// The page of the common section.
enum class CommonSettingsSectionKind : int
{
    Overview = 0,
    Personalization = 1,
    Display = 2,
    Search = 3,
    Cursor = 4,
    Controls = 5,
    Advanced = 6,
};

} // namespace qzo
