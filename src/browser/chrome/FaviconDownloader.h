#pragma once

#include <QImage>
#include <QUrl>
#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace qzo {

// Downloads the image of one page's favicon, within bounds whatever the page declares: the body is
// read in pieces as it comes and the download stops once it passes `maxBytes` (announced or
// received) or has taken `timeLimit`; the image may not decode to more than a few megabytes.
// Any failure gives no image. UI thread.
class FaviconDownloader
{
public:
    static constexpr qint64 DefaultMaxBytes = 1024 * 1024;
    static constexpr std::chrono::milliseconds DefaultTimeLimit{5000};
    // Decoded pixels, in megabytes.
    static constexpr int MaxDecodedMegabytes = 16;

    explicit FaviconDownloader(QNetworkAccessManager& network, qint64 maxBytes = DefaultMaxBytes,
                               std::chrono::milliseconds timeLimit = DefaultTimeLimit);

    // An absolute http or https address; none for anything else. The download goes on safely when
    // this object goes first, and ends at once when the network client goes.
    QCoro::Task<std::optional<QImage>> DownloadAsync(QUrl url);

private:
    QNetworkAccessManager& m_network;
    qint64 m_maxBytes;
    std::chrono::milliseconds m_timeLimit;
};

} // namespace qzo
