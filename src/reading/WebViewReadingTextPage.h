#pragma once

#include "reading/IReadingTextPage.h"

#include <QPointer>

namespace qzo {

class WebViewControl;

// The page of a web view host as the reading text sources see it. Once the host is gone every
// answer is empty.
class WebViewReadingTextPage final : public IReadingTextPage
{
public:
    explicit WebViewReadingTextPage(WebViewControl* host);

    QCoro::Task<QString> EvaluateStringAsync(QString expression, std::chrono::milliseconds timeout) override;
    QCoro::Task<QString> RequestPageTextAsync(std::chrono::milliseconds timeout) override;
    QCoro::Task<ReadingTextContent> RequestPageTextContentAsync(std::chrono::milliseconds timeout) override;

private:
    QPointer<WebViewControl> m_host;
};

} // namespace qzo
