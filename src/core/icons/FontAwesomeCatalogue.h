#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace qzo {

// One icon of the icon set in one style: its view box and its SVG path data.
struct FontAwesomeIconData
{
    int ViewBoxX = 0;
    int ViewBoxY = 0;
    int ViewBoxWidth = 0;
    int ViewBoxHeight = 0;
    QString PathData;
};

// The Font Awesome Free catalogue, read once into an index: icon name (without "fa-") to the
// styles ("solid", "regular", "brands") it exists in, with view box and path data per style.
// Immutable after loading, so one instance is shared by every thread.
class FontAwesomeCatalogue
{
public:
    struct Entry
    {
        QString Name;
        QStringList Styles;
    };

    // The built-in catalogue among the application's resources, indexed once on a worker thread
    // (thread-safe). Null when the resource is missing.
    static std::shared_ptr<const FontAwesomeCatalogue> Shared();
    // Starts indexing the built-in catalogue on a worker thread, so that the first lookup on the
    // UI thread does not wait for it. Start-up calls it early; calling it again does nothing.
    static void Preload();

    // Reads a catalogue file: a JSON object with one property per icon name, each holding
    // {"svg": {<style>: {"viewBox": [x, y, w, h], "path": "..."}}}. Null when the file cannot be
    // opened; throws std::runtime_error when it is not such a catalogue.
    static std::shared_ptr<const FontAwesomeCatalogue> Load(const QString& fileName);
    static std::shared_ptr<const FontAwesomeCatalogue> FromJson(const QByteArray& json);

    bool Contains(const QString& name, const QString& style) const;
    std::optional<FontAwesomeIconData> Find(const QString& name, const QString& style) const;

    // Looks an icon value ("fa-solid fa-gear") up: style class and icon class, split at spaces.
    std::optional<FontAwesomeIconData> FindIcon(const QString& iconValue) const;

    // Every icon with its styles, in the catalogue's order.
    const std::vector<Entry>& Entries() const { return m_entries; }

    // Splits an icon value at spaces into style ("solid", "regular", "brands") and icon name.
    // False for anything but exactly two parts, an unknown style class or an icon class that
    // does not start with "fa-" (its "fa" in either letter case).
    static bool TryParseIconValue(const QString& value, QString& style, QString& name);

private:
    std::vector<Entry> m_entries;
    QHash<QString, FontAwesomeIconData> m_icons;  // key: style + ' ' + name
};

} // namespace qzo
