#pragma once

#include "core/models/ReadingTextContent.h"

#include <QString>
#include <QCoro/QCoroTask>
#include <chrono>

namespace qzo {

// What the reading text sources ask of the page they read: a script's value and the page-text
// driver's two answers. None of them fails: a missing or late answer is empty.
class IReadingTextPage
{
public:
    virtual ~IReadingTextPage() = default;
    virtual QCoro::Task<QString> EvaluateStringAsync(QString expression, std::chrono::milliseconds timeout) = 0;
    virtual QCoro::Task<QString> RequestPageTextAsync(std::chrono::milliseconds timeout) = 0;
    virtual QCoro::Task<ReadingTextContent> RequestPageTextContentAsync(std::chrono::milliseconds timeout) = 0;
};

} // namespace qzo
