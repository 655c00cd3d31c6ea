/*
 * Turns the icon JSON into two structures: a list of entries for enumeration and a hash from style
 * and name to drawing data for lookups. Preload starts one background load under a lock and keeps
 * its future; Shared calls Preload itself and then waits on that future, so an earlier Preload is
 * optional. FindIcon parses a text such as "fa-solid fa-gear" and hands the parts to Find, which
 * uses the same key builder as the loader.
 */
#include "core/icons/FontAwesomeCatalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFuture>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <stdexcept>

// Resources of a static library must be registered by name, outside any namespace.
static void InitialiseIconResources()
{
    Q_INIT_RESOURCE(FontAwesome);
}

namespace qzo {

namespace {

const QString BuiltInCatalogue = QStringLiteral(":/qzo/icons/fontawesome-free-icons.json");

// Style "solid" and name "gear" give "solid gear". Insertion and lookup must both go through here,
// and the match is case-sensitive.
QString IndexKey(const QString& name, const QString& style)
{
    return style + u' ' + name;
}

} // namespace

namespace {

// A function-local static is created on first use, so it is ready even when called during static
// initialisation elsewhere.
QMutex& SharedLock()
{
    static QMutex lock;
    return lock;
}

std::optional<QFuture<std::shared_ptr<const FontAwesomeCatalogue>>>& SharedLoad()
{
    static std::optional<QFuture<std::shared_ptr<const FontAwesomeCatalogue>>> load;
    return load;
}

} // namespace

void FontAwesomeCatalogue::Preload()
{
    QMutexLocker lock(&SharedLock());
    if (!SharedLoad()) {
        // Must come before the load starts, because the worker opens a path inside these
        // resources.
        InitialiseIconResources();
        SharedLoad() = QtConcurrent::run([] { return Load(BuiltInCatalogue); });
    }
}

std::shared_ptr<const FontAwesomeCatalogue> FontAwesomeCatalogue::Shared()
{
    Preload();
    QFuture<std::shared_ptr<const FontAwesomeCatalogue>> load;
    {
        // The lock covers just the copy of the future; waiting for the result while holding it
        // would block other callers in Preload.
        QMutexLocker lock(&SharedLock());
        load = *SharedLoad();
    }
    return load.result();  // waits while the index is being built; rethrows a load error
}

std::shared_ptr<const FontAwesomeCatalogue> FontAwesomeCatalogue::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return FromJson(file.readAll());
}

std::shared_ptr<const FontAwesomeCatalogue> FontAwesomeCatalogue::FromJson(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw std::runtime_error("icon catalogue is not a JSON object: " + error.errorString().toStdString());

    auto catalogue = std::make_shared<FontAwesomeCatalogue>();
    const QJsonObject root = document.object();
    catalogue->m_entries.reserve(root.size());
    for (auto icon = root.begin(); icon != root.end(); ++icon) {
        const QJsonValue svg = icon.value().toObject().value(QStringLiteral("svg"));
        // An icon without an "svg" object gets neither an entry nor drawing data.
        if (!svg.isObject())
            continue;
        Entry entry{icon.key(), {}};
        const QJsonObject styles = svg.toObject();
        for (auto style = styles.begin(); style != styles.end(); ++style) {
            const QJsonObject data = style.value().toObject();
            const QJsonArray box = data.value(QStringLiteral("viewBox")).toArray();
            FontAwesomeIconData icon;
            // Any other length leaves the view box at zeros, which FontAwesomeIcon treats as
            // nothing to draw.
            if (box.size() == 4) {
                icon.ViewBoxX = box[0].toInt();
                icon.ViewBoxY = box[1].toInt();
                icon.ViewBoxWidth = box[2].toInt();
                icon.ViewBoxHeight = box[3].toInt();
            }
            icon.PathData = data.value(QStringLiteral("path")).toString();
            catalogue->m_icons.insert(IndexKey(entry.Name, style.key()), icon);
            entry.Styles.append(style.key());
        }
        catalogue->m_entries.push_back(std::move(entry));
    }
    return catalogue;
}

bool FontAwesomeCatalogue::Contains(const QString& name, const QString& style) const
{
    return m_icons.contains(IndexKey(name, style));
}

std::optional<FontAwesomeIconData> FontAwesomeCatalogue::Find(const QString& name, const QString& style) const
{
    const auto found = m_icons.constFind(IndexKey(name, style));
    if (found == m_icons.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<FontAwesomeIconData> FontAwesomeCatalogue::FindIcon(const QString& iconValue) const
{
    QString style;
    QString name;
    if (!TryParseIconValue(iconValue, style, name))
        return std::nullopt;
    return Find(name, style);
}

bool FontAwesomeCatalogue::TryParseIconValue(const QString& value, QString& style, QString& name)
{
    // Skipping empty parts lets several spaces separate the two classes. On failure the output
    // arguments may be partly written: "fa-solid gear" sets style before it returns false.
    const QStringList parts = value.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return false;
    const QString styleClass = parts[0].toLower();
    if (styleClass == u"fa-solid")
        style = QStringLiteral("solid");
    else if (styleClass == u"fa-regular")
        style = QStringLiteral("regular");
    else if (styleClass == u"fa-brands")
        style = QStringLiteral("brands");
    else
        return false;
    const QString& iconClass = parts[1];
    // The length test comes first so that index 2 exists.
    if (iconClass.size() <= 2 || !iconClass.startsWith(u"fa", Qt::CaseInsensitive) || iconClass[2] != u'-')
        return false;
    // Drops "fa-" and keeps the letter case, so "fa-gear" gives "gear".
    name = iconClass.mid(3);
    return true;
}

} // namespace qzo
