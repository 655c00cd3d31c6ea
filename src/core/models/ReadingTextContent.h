#pragma once

#include "core/models/ReadingTextLink.h"

#include <QList>
#include <QString>

#include <optional>

namespace qzo {

// The text of a page or section with its links.
struct ReadingTextContent
{
    std::optional<QString> Text = QString();
    std::optional<QList<ReadingTextLink>> Links = QList<ReadingTextLink>();
};

} // namespace qzo
