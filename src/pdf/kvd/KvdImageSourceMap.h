#pragma once

#include <QHash>
#include <QString>

namespace qzo {

// Relative address of each written image file ("<asset folder>/<file>") by image source id.
class KvdImageSourceMap
{
public:
    KvdImageSourceMap() = default;
    explicit KvdImageSourceMap(QHash<QString, QString> sources) : m_sources(std::move(sources)) {}

    // True and the recorded address when the id was recorded; false and the empty text otherwise.
    bool TryGetSource(const QString& sourceId, QString& source) const
    {
        const auto found = m_sources.constFind(sourceId);
        if (found == m_sources.constEnd()) {
            source.clear();
            return false;
        }
        source = found.value();
        return true;
    }

private:
    QHash<QString, QString> m_sources;
};

} // namespace qzo
