/*
 * Turns the table, list and heading element choices into tag names. Stateless: the table writer
 * asks for the same cell's name once for the start tag and again for the end tag.
 */
#include "pdf/kvd/html/KvdHtmlElementNameResolver.h"

#include <algorithm>
#include <stdexcept>

namespace qzo {

QString KvdHtmlElementNameResolver::Resolve(KvdHtmlElementName elementNameValue)
{
    switch (elementNameValue) {
    case KvdHtmlElementName::OrderedList: return QStringLiteral("ol");
    case KvdHtmlElementName::UnorderedList: return QStringLiteral("ul");
    case KvdHtmlElementName::ListItem: return QStringLiteral("li");
    case KvdHtmlElementName::TableHeaderCell: return QStringLiteral("th");
    case KvdHtmlElementName::TableCell: return QStringLiteral("td");
    }
    // Reached only by a value cast from outside the enumerators.
    throw std::invalid_argument("Unsupported KVD HTML element name. (Parameter 'elementNameValue')");
}

QString KvdHtmlElementNameResolver::ResolveHeading(int level)
{
    // Level 1 gives "h2" and level 9 gives "h6", so an out-of-range level still yields a valid
    // element.
    return u'h' + QString::number(std::clamp(level, 2, 6));
}

} // namespace qzo
