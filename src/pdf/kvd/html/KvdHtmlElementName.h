#pragma once

namespace qzo {

enum class KvdHtmlElementName
{
    OrderedList = 0,     // "ol"
    UnorderedList = 1,   // "ul"
    ListItem = 2,        // "li"
    TableHeaderCell = 3, // "th"
    TableCell = 4,       // "td"
};

} // namespace qzo
