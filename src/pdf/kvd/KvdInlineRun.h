#pragma once

#include "pdf/kvd/KvdEnums.h"

#include <QList>
#include <QString>

#include <memory>

namespace qzo {

// A piece of inline text of a heading, paragraph, list item or table cell.
class KvdInlineRun
{
public:
    virtual ~KvdInlineRun() = default;

    virtual KvdInlineRunKind RunKind() const = 0;

    QString Text; // the visible text

protected:
    explicit KvdInlineRun(QString text) : Text(std::move(text)) {}
    KvdInlineRun(const KvdInlineRun&) = default;
    KvdInlineRun& operator=(const KvdInlineRun&) = default;
};

using KvdInlineRunList = QList<std::shared_ptr<KvdInlineRun>>;

} // namespace qzo
