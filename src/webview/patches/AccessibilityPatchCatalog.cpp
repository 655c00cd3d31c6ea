/*
 * Builds the list of site patches from the Qt resources compiled into the program. It walks the
 * resource tree, picks out the manifests by their dotted names, parses and checks each one, then
 * reads the scripts it lists from the same folder. A patch that fails a step is left out, and the
 * others still load.
 */
#include "webview/patches/AccessibilityPatchCatalog.h"

#include "core/json/AotJsonUtilities.h"

#include <QDirIterator>
#include <QFile>
#include <QStringDecoder>

// Stays outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void InitialiseSitePatchResources()
{
    // The resources live in a static library; their registration must be referenced to be linked in.
    Q_INIT_RESOURCE(qzo_site_patches);
}

namespace qzo {

namespace {

// The leading "." demands a whole name part, so "mymanifest.json" does not match.
const QString kManifestSuffix = QStringLiteral(".manifest.json");
const QString kManifestFileName = QStringLiteral("manifest.json");

// ":/QzoLexora/Scripts/X/patch.js" -> "QzoLexora.Scripts.X.patch.js".
QString ResourceNameOf(const QString& path)
{
    QString name = path.startsWith(QLatin1String(":/")) ? path.mid(2) : path;
    return name.replace(QLatin1Char('/'), QLatin1Char('.'));
}

// A dotted name cannot be turned back into a path, as "a/b.js" and "a.b.js" both give "a.b.js".
// The tree is searched for a match instead, and the first one wins.
QString ResourcePathOf(const QString& resourceName, const QString& root)
{
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (ResourceNameOf(path) == resourceName)
            return path;
    }
    return {};
}

bool IsBlank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

} // namespace

QList<AccessibilityPatchDefinition> AccessibilityPatchCatalog::LoadBuiltIn()
{
    // Must come before the scan, which would otherwise find no files if nothing else had
    // registered them.
    InitialiseSitePatchResources();
    return LoadEmbeddedPatches();
}

QStringList AccessibilityPatchCatalog::ResourceNames(const QString& root)
{
    QStringList names;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(ResourceNameOf(it.next()));
    return names;
}

QList<AccessibilityPatchDefinition> AccessibilityPatchCatalog::LoadEmbeddedPatches(const QString& root)
{
    QList<AccessibilityPatchDefinition> patches;
    for (const QString& name : ResourceNames(root)) {
        if (!IsManifestResource(name))
            continue;
        const QString text = ReadEmbeddedResource(name, root);
        if (text.trimmed().isEmpty())
            continue;
        const std::optional<AccessibilityPatchManifest> manifest = TryDeserializeManifest(text);
        // The usability check also guarantees that ScriptFiles holds a value, which the loop below
        // dereferences.
        if (!manifest || !IsManifestUsable(*manifest))
            continue;
        // Keeps the final "." of the folder part.
        const QString prefix = name.left(name.size() - kManifestFileName.size());
        // For "QzoLexora.Scripts.X.manifest.json" the prefix is "QzoLexora.Scripts.X.", so a
        // listed "sub/a.js" is looked up as "QzoLexora.Scripts.X.sub.a.js". This lookup is
        // case-sensitive, unlike the manifest match.
        QStringList scripts;
        for (QString file : *manifest->ScriptFiles) {
            file.replace(QLatin1Char('\\'), QLatin1Char('.')).replace(QLatin1Char('/'), QLatin1Char('.'));
            const QString script = ReadEmbeddedResource(prefix + file, root);
            if (!script.trimmed().isEmpty())
                scripts.append(script);
        }
        // Missing or blank scripts are skipped one by one; the patch is dropped only when none
        // remains.
        if (!scripts.isEmpty())
            patches.append(AccessibilityPatchDefinition(*manifest, scripts));
    }
    return patches;
}

bool AccessibilityPatchCatalog::IsManifestResource(const QString& resourceName)
{
    return resourceName.contains(QLatin1String(".Scripts."), Qt::CaseInsensitive)
        && resourceName.endsWith(kManifestSuffix, Qt::CaseInsensitive);
}

QString AccessibilityPatchCatalog::ReadEmbeddedResource(const QString& resourceName, const QString& root)
{
    const QString path = ResourcePathOf(resourceName, root);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The decoder's default flags drop a leading byte order mark, so it never reaches the JSON
    // parser or a script.
    QStringDecoder decoder(QStringConverter::Utf8);
    return decoder.decode(file.readAll());
}

std::optional<AccessibilityPatchManifest> AccessibilityPatchCatalog::TryDeserializeManifest(const QString& text)
{
    try {
        return AotJsonUtilities::Deserialize<AccessibilityPatchManifest>(text);
    } catch (const std::exception&) {
        // A malformed manifest costs only its own patch, not the whole load.
        return std::nullopt;
    }
}

bool AccessibilityPatchCatalog::IsManifestUsable(const AccessibilityPatchManifest& manifest)
{
    return !IsBlank(manifest.Id) && !IsBlank(manifest.Name) && manifest.UrlPatterns && !manifest.UrlPatterns->isEmpty()
        && manifest.ScriptFiles && !manifest.ScriptFiles->isEmpty();
}

} // namespace qzo
