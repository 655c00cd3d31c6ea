/*
 * Maps a header cell's scope to the HTML scope value. For an empty result the table writer's start
 * tag leaves the attribute out.
 */
#include "pdf/kvd/html/KvdHtmlHeaderScopeResolver.h"

namespace qzo {

QString KvdHtmlHeaderScopeResolver::Resolve(KvdTableHeaderScope scope)
{
    switch (scope) {
    case KvdTableHeaderScope::Column: return QStringLiteral("col");
    case KvdTableHeaderScope::ColumnGroup: return QStringLiteral("colgroup");
    case KvdTableHeaderScope::Row: return QStringLiteral("row");
    case KvdTableHeaderScope::RowGroup: return QStringLiteral("rowgroup");
    default: return QString();
    }
}

} // namespace qzo
