#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qzo {

// The host's own back and forward list. Addresses are kept as recorded; two
// spellings of one address (letter case of scheme and host, a default port,
// trailing slashes) count as the same entry.
class NavigationHistory
{
public:
    void NavigateTo(const QString& address);
    void ReplaceCurrent(const QString& address);
    std::optional<QString> Previous();
    std::optional<QString> Next();
    std::optional<QString> Current() const;

    static bool AreSameUrl(const std::optional<QString>& first, const std::optional<QString>& second);
    static QString NormalizeUrl(const QString& address);

    const QStringList& Entries() const { return m_entries; }
    int Index() const { return m_index; }

private:
    QStringList m_entries;
    int m_index = -1;
};

} // namespace qzo
