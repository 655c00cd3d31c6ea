#pragma once

#include <QString>

namespace qzo {

// The fixed style element of a converted document.
class KvdHtmlStylesheet
{
public:
    void AppendTo(QString& buffer) const;
};

} // namespace qzo
