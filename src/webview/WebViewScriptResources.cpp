/*
 * Finds page scripts among the compiled-in resources and returns them as text. Load reduces the
 * request to a bare file name, walks the list from Names and decodes the first match. Names
 * registers the resources before its first listing, so callers need no set-up call.
 */
#include "webview/WebViewScriptResources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void InitialiseScriptResources()
{
    // The resources live in a static library; their registration must be referenced to be linked in.
    Q_INIT_RESOURCE(qzo_webview_scripts);
}

namespace qzo {

ScriptResourceMissingError::ScriptResourceMissingError(const QString& fileName)
    : std::runtime_error(QStringLiteral("The page script \"%1\" is not among the program's resources.")
                             .arg(fileName)
                             .toStdString())
{
}

QString WebViewScriptResources::ResourceFolder()
{
    return QStringLiteral(":/qzo/webview/scripts");
}

QStringList WebViewScriptResources::Names()
{
    // A static local is initialised once, even when several threads arrive together, so the
    // registration precedes the first listing and is not repeated.
    static const bool initialised = [] {
        InitialiseScriptResources();
        return true;
    }();
    Q_UNUSED(initialised);
    return QDir(ResourceFolder()).entryList(QDir::Files, QDir::Name);
}

QString WebViewScriptResources::Load(const QString& fileName)
{
    // Only the last path part counts: "a/b/x.js" looks for "x.js", while "a/" leaves nothing and
    // throws with the name as given.
    const QString requested = QFileInfo(fileName).fileName();
    if (requested.isEmpty()) {
        throw ScriptResourceMissingError(fileName);
    }
    for (const QString& name : Names()) {
        // Resource paths are case-sensitive, so the list is searched and the file is opened under
        // its stored spelling.
        if (name.compare(requested, Qt::CaseInsensitive) != 0) {
            continue;
        }
        QFile file(ResourceFolder() + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error(
                QStringLiteral("The page script \"%1\" cannot be read.").arg(name).toStdString());
        }
        const QByteArray bytes = file.readAll();
        // A byte-order mark decides the encoding; UTF-8 otherwise.
        auto encoding = QStringConverter::encodingForData(bytes);
        QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
        QString text = decoder(bytes);
        // A byte-order mark still in the decoded text would become the script's first character,
        // so it is cut off.
        if (!text.isEmpty() && text.front() == QChar(0xFEFF)) {
            text.remove(0, 1);
        }
        return text;
    }
    throw ScriptResourceMissingError(requested);
}

} // namespace qzo
