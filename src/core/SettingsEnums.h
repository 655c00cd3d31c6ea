#pragma once

// The enumerations of the settings record. Their numbers are what the settings file stores;
// a number that names no member is kept as it stands.

namespace qzo {

enum class SupportedLanguages : int { En = 0, Nl = 1, De = 2 };

enum class ViewerWeights : int { Default = 0, Italic = 1, Bold = 2, Bioniq = 3 };

enum class ReadModes : int { Default = 0, Simplify = 1, SingleWord = 2, SingleLine = 3 };

enum class SearchEngines : int { DuckDuckGo = 0, Google = 1, Bing = 2, Startpage = 3, Brave = 4, Ecosia = 5, Yahoo = 6 };

enum class StartupPageKind : int { Start = 0, Help = 1, CustomUrl = 2, LastVisited = 3 };

enum class CustomColorSchemeKind : int { Fixed = 0, Advanced = 1 };

// The property of the page's elements that a colour-range rule recolours.
enum class ColorRangeTarget : int { Background = 0, Text = 1, Border = 2, All = 3 };

}  // namespace qzo
