/*
 * Loads language tables from embedded JSON resources and looks up texts in the current one.
 * LoadLanguage replaces a table shared by the whole process, and GetTranslation reads it under a
 * shared lock, so both may run on different threads. GetTranslationsForLanguage parses its
 * resource on each call and leaves the shared table alone.
 */
#include "core/languages/LanguageUtilities.h"

#include "core/json/AotJsonUtilities.h"

#include <QFile>

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

// The tables live in a static library, so their resources must be registered
// explicitly; this has to happen outside any namespace.
static void InitLanguageResources()
{
    Q_INIT_RESOURCE(languages);
}

namespace qzo {

namespace {

// The lock guards the pointer; the table behind it is const and is replaced whole, never edited.
struct CurrentTable
{
    std::shared_mutex lock;
    std::shared_ptr<const TextTable> table;
};

CurrentTable& Current()
{
    static CurrentTable current;
    return current;
}

void EnsureResources()
{
    // Registration must come before the first resource is opened, and call_once keeps simultaneous
    // first loads from racing.
    static std::once_flag once;
    std::call_once(once, InitLanguageResources);
}

} // namespace

void LanguageUtilities::LoadLanguage(const QString& languageId)
{
    std::optional<TextTable> loaded = LoadTranslations(languageId);
    // A resource holding JSON null gives no table, and the current one stays. It also stays when
    // loading throws, since nothing shared has been touched yet.
    if (!loaded) {
        return;
    }
    // Reading and parsing are finished before the lock is taken, so lookups do not wait for them.
    auto table = std::make_shared<const TextTable>(std::move(*loaded));
    CurrentTable& current = Current();
    std::unique_lock guard(current.lock);
    current.table = std::move(table);
}

QString LanguageUtilities::GetTranslation(const QString& key)
{
    CurrentTable& current = Current();
    std::shared_lock guard(current.lock);
    if (!current.table) {
        return key;
    }
    const auto it = current.table->constFind(key);
    // The text is copied into the result while the lock is still held. An unknown key comes back
    // as itself.
    return it == current.table->cend() ? key : it.value();
}

TextTable LanguageUtilities::GetTranslationsForLanguage(const QString& languageId)
{
    if (std::optional<TextTable> table = LoadTranslations(languageId)) {
        return std::move(*table);
    }
    // Reached only when the first resource holds JSON null; one that cannot be opened or parsed
    // throws instead.
    if (std::optional<TextTable> english = LoadTranslations(QStringLiteral("en"))) {
        return std::move(*english);
    }
    return {};
}

std::optional<TextTable> LanguageUtilities::LoadTranslations(const QString& languageId)
{
    const QString address = BuildLanguageUri(NormalizeLanguageIdentifier(languageId));
    return AotJsonUtilities::Deserialize<TextTable>(LoadJsonFromResource(address));
}

QString LanguageUtilities::NormalizeLanguageIdentifier(const QString& languageId)
{
    const QString id = languageId.trimmed().toLower();
    // Only the exact ids match after trimming and lowering: " DE " gives de, but "de-AT" gives en.
    if (id == u"nl" || id == u"de") {
        return id;
    }
    return QStringLiteral("en");
}

QString LanguageUtilities::BuildLanguageUri(const QString& normalizedId)
{
    return QStringLiteral(":/Languages/") + normalizedId + QStringLiteral(".json");
}

QString LanguageUtilities::LoadJsonFromResource(const QString& address)
{
    EnsureResources();
    QFile file(address);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot open the resource " + address.toStdString());
    }
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    return text;
}

} // namespace qzo
