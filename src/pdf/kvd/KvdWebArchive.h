#pragma once

#include <QRegularExpression>
#include <QString>

namespace qzo {

// The public web archive service whose addresses are recognised without a scheme
// ("web.archive.org/web/20200101000000/https://...") by link detection and by the repair of
// addresses broken over lines.
class KvdWebArchive
{
public:
    static QString Host() { return QStringLiteral("web.archive.org"); }

    // The host name with its dots escaped, for use inside a regular expression.
    static QString HostPattern() { return QRegularExpression::escape(Host()); }
};

} // namespace qzo
