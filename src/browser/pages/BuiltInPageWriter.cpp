/*
 * Puts the browser's built-in pages on disk by copying compiled-in resources and then patching
 * their text. Write picks the file name from page and language, WritePageFromResource replaces an
 * older file through CopyResource, and for the start and help pages WriteLogo and FillPage follow.
 * The page must be copied before it is filled, because FillPage reads the placeholders back from
 * the written file. Failures differ in weight: a page that cannot be written throws
 * FileSystemError, while a lost logo or a failed fill still returns the page's path.
 */
#include "browser/pages/BuiltInPageWriter.h"

#include "core/AppConfig.h"
#include "core/AppShortcutCatalog.h"
#include "core/FileSystemError.h"
#include "core/assets/AppAssets.h"
#include "core/languages/LanguageUtilities.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

#include <functional>
#include <mutex>

// The pages live in a static library, so their resources must be registered explicitly; this has
// to happen outside any namespace.
static void InitBuiltInPageResources()
{
    Q_INIT_RESOURCE(BuiltInPages);
}

namespace qzo {

namespace {

// CopyResource calls this before it looks up a path, as resources of a static library are not
// found until they are registered; call_once lets calls from several threads register them a
// single time.
void EnsurePageResourcesRegistered()
{
    static std::once_flag once;
    std::call_once(once, InitBuiltInPageResources);
}

Q_LOGGING_CATEGORY(lcPages, "qzo.browser.pages")

const QString kPlaceholderLogo = QStringLiteral("{{LOGO_SOURCE}}");
const QString kPlaceholderCards = QStringLiteral("{{SHORTCUT_CARDS}}");
constexpr qint64 kCopyBufferSize = 4096;

// Missing is kept apart from Failed because WritePageFromResource answers the first with no path
// and the second with an exception; WriteEmbeddedResourceToFile turns both into false.
enum class CopyResult { Missing, Failed, Copied };

// Copies the resource in 4096-byte pieces into a file created anew.
CopyResult CopyResource(const QString& resourcePath, const QString& path)
{
    EnsurePageResourcesRegistered();
    QFile source(resourcePath);
    if (!source.exists() || !source.open(QIODevice::ReadOnly))
        return CopyResult::Missing;
    QFile target(path);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return CopyResult::Failed;
    while (!source.atEnd()) {
        const QByteArray piece = source.read(kCopyBufferSize);
        // An empty piece before the end means a read error. Without this test the loop would write
        // nothing, match the size of zero and never finish.
        if (piece.isEmpty() && !source.atEnd())
            return CopyResult::Failed;
        if (target.write(piece) != piece.size())
            return CopyResult::Failed;
    }
    // Writes are buffered, so a full disk may show only here.
    return target.flush() ? CopyResult::Copied : CopyResult::Failed;
}

// Copies the application logo into the data folder; the empty text when that fails.
QString WriteLogo(const QString& path)
{
    AppAssets::EnsureRegistered();
    QFile::remove(path);
    if (!BuiltInPageWriter::WriteEmbeddedResourceToFile(AppAssets::LogoPath, path))
        return QString();
    // Encoded, so that a data folder with spaces, quotes or ampersands still makes a sound attribute.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded).toHtmlEscaped();
}

// Reads the written page, lets the filler replace its placeholders and writes it back as UTF-8
// without byte-order mark. A failure leaves the page as it was written.
void FillPage(const QString& path, const std::function<void(QString&)>& fill)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPages) << "the page could not be read to fill it in:" << path;
        return;
    }
    QByteArray bytes = file.readAll();
    file.close();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    fill(text);
    // QSaveFile collects the text in a temporary file and replaces the page at commit, so a failed
    // write leaves the copied page in place.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
        qCWarning(lcPages) << "the page could not be filled in:" << path;
}

} // namespace

QString BuiltInPageWriter::LanguageId(const AppConfig& config)
{
    if (!config.SelectedLanguage)
        return QStringLiteral("en");
    switch (*config.SelectedLanguage) {
    case SupportedLanguages::Nl:
        return QStringLiteral("nl");
    case SupportedLanguages::De:
        return QStringLiteral("de");
    default:
        return QStringLiteral("en");
    }
}

QString BuiltInPageWriter::FileName(Page page, const QString& languageId)
{
    const char* prefix = page == Page::Start ? "start_" : page == Page::Manual ? "manual_" : "invalid_";
    return (QLatin1String(prefix) + languageId + QStringLiteral(".html")).toLower();
}

QString BuiltInPageWriter::ResourcePath(const QString& fileName)
{
    return QStringLiteral(":/qzo/pages/") + fileName;
}

QString BuiltInPageWriter::BuildShortcutCards(AppConfig& config)
{
    config.EnsureDefaultShortcuts();
    QString cards;
    for (const AppShortcutDefinition& definition : AppShortcutCatalog::Definitions()) {
        const AppShortcutBinding& binding = config.GetShortcutBinding(definition.Id);
        if (binding.Key.trimmed().isEmpty())
            continue;
        // Both values go in by one arg call, so a percent sign with a digit in the key text is not
        // taken for the title's place.
        cards += QStringLiteral("<article class=\"shortcut-card\"><span class=\"shortcut-key\">%1</span>"
                                "<span class=\"shortcut-title\">%2</span></article>")
                     .arg(AppShortcutCatalog::FormatShortcutText(binding).toHtmlEscaped(),
                         LanguageUtilities::GetTranslation(definition.LabelKey).toHtmlEscaped());
    }
    return cards;
}

bool BuiltInPageWriter::WriteEmbeddedResourceToFile(const QString& resourcePath, const QString& path)
{
    return CopyResource(resourcePath, path) == CopyResult::Copied;
}

std::optional<QString> BuiltInPageWriter::WritePageFromResource(const QString& pageName, const QString& dataFolder)
{
    const QString fileName = pageName.toLower() + QStringLiteral(".html");
    const QString path = QDir(dataFolder).filePath(fileName);
    // The old file goes before the resource is looked up, so a page the program lacks leaves no
    // stale copy behind.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw FileSystemError(QStringLiteral("the old page file could not be removed: ") + path);
    if (!QDir().mkpath(dataFolder))
        throw FileSystemError(QStringLiteral("the data folder could not be created: ") + dataFolder);
    switch (CopyResource(ResourcePath(fileName), path)) {
    case CopyResult::Missing:
        return std::nullopt;
    case CopyResult::Failed:
        throw FileSystemError(QStringLiteral("the page file could not be written: ") + path);
    case CopyResult::Copied:
        break;
    }
    return path;
}

std::optional<QString> BuiltInPageWriter::Write(Page page, const AppConfig& config, const QString& dataFolder)
{
    const QString fileName = FileName(page, LanguageId(config));
    // Takes off the five characters of ".html", which WritePageFromResource appends again:
    // "start_de.html" goes in as "start_de".
    const std::optional<QString> path = WritePageFromResource(fileName.chopped(5), dataFolder);
    if (!path || page == Page::Invalid)
        return path;
    // A failed logo copy gives the empty text; the placeholder is then replaced by nothing and the
    // page is still returned.
    const QString logo = WriteLogo(QDir(dataFolder).filePath(
        page == Page::Start ? QStringLiteral("start_logo.png") : QStringLiteral("manual_logo.png")));
    FillPage(*path, [&](QString& text) {
        text.replace(kPlaceholderLogo, logo);
        if (page == Page::Manual) {
            // BuildShortcutCards needs a record it may change, and the caller's is const, so it
            // works on a copy.
            AppConfig copy = config;
            text.replace(kPlaceholderCards, BuildShortcutCards(copy));
        }
    });
    return path;
}

} // namespace qzo
