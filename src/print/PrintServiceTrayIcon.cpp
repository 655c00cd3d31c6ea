/*
 * Builds the notification-area icon with its menu and turns clicks into the two signals
 * OpenRequested and ExitRequested, leaving the action itself to whoever connects to them. The
 * texts come from the translation table or, failing that, from built-in words, and the image from
 * the first source that can be read. Neither a missing translation nor a missing image stops the
 * construction.
 */
#include "print/PrintServiceTrayIcon.h"

#include "core/assets/AppAssets.h"
#include "core/languages/LanguageUtilities.h"
#include "print/PrintServiceLogger.h"
#include "print/PrintWatcherOptions.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace qzo {

namespace {

QString ResolveText(const QString& key, const QString& languageName, const QString& english, const QString& dutch,
                    const QString& german)
{
    try {
        // The key doubles as the default value, so getting the key back means that the table has
        // no text for it.
        const QString found = LanguageUtilities::GetTranslationsForLanguage(languageName).value(key, key);
        if (found != key) {
            return found;
        }
    } catch (...) {
        // fall back to the built-in text
    }
    // Only the exact names "nl" and "de" match; a name such as "nl-NL" gets the English text.
    if (languageName == u"nl") {
        return dutch;
    }
    if (languageName == u"de") {
        return german;
    }
    return english;
}

// Reads one image; the reader's complaint when it cannot.
QPixmap ReadImage(const QString& path, QString& error)
{
    // The error is set only on failure, so callers must test the returned pixmap for null and not
    // the error text.
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        error = reader.errorString();
        return {};
    }
    return QPixmap::fromImage(image);
}

} // namespace

PrintServiceTrayIcon::ImageSources PrintServiceTrayIcon::ImageSources::Default()
{
    // Registers the assets before their paths are handed out.
    AppAssets::EnsureRegistered();
    return {AppAssets::IconPath, QDir(PrintWatcherOptions::ApplicationBaseFolder()).filePath(QStringLiteral("Qzo.ico")),
            AppAssets::LogoPath};
}

QString PrintServiceTrayIcon::ResolveOpenText(const QString& languageName)
{
    return ResolveText(QStringLiteral("TrayOpen"), languageName, QStringLiteral("Open"), QStringLiteral("Openen"),
                       QStringLiteral("Öffnen"));
}

QString PrintServiceTrayIcon::ResolveExitText(const QString& languageName)
{
    return ResolveText(QStringLiteral("TrayExit"), languageName, QStringLiteral("Exit"), QStringLiteral("Sluiten"),
                       QStringLiteral("Beenden"));
}

QIcon PrintServiceTrayIcon::TryCreateWindowIcon(PrintServiceLogger& logger, const ImageSources& sources)
{
    QString error;
    QPixmap image = ReadImage(sources.EmbeddedIcon, error);
    if (!image.isNull()) {
        return QIcon(image);
    }
    logger.Write(QStringLiteral("Failed to load embedded print service tray icon: ") + error);

    // A missing file and an unreadable one are logged differently, and both go on to the logo.
    if (QFileInfo::exists(sources.IconFile)) {
        image = ReadImage(sources.IconFile, error);
        if (!image.isNull()) {
            return QIcon(image);
        }
        logger.Write(QStringLiteral("Failed to load print service tray icon: ") + error);
    } else {
        logger.Write(QStringLiteral("Print service tray icon file not found: ") + QFileInfo(sources.IconFile).absoluteFilePath());
    }

    image = ReadImage(sources.EmbeddedLogo, error);
    if (!image.isNull()) {
        logger.Write(QStringLiteral("Using embedded logo as print service tray icon fallback."));
        return QIcon(image);
    }
    // Even the last failure is only logged; the null icon tells the caller that there is no image.
    logger.Write(QStringLiteral("Failed to load fallback print service tray icon: ") + error);
    return {};
}

PrintServiceTrayIcon::PrintServiceTrayIcon(PrintServiceLogger& logger, const ImageSources& sources,
                                           const QString& languageName)
    : m_menu(std::make_unique<QMenu>())
    , m_icon(std::make_unique<QSystemTrayIcon>())
{
    // The menu is the parent of both actions and deletes them, so m_open and m_exit are plain
    // pointers that are valid only as long as m_menu.
    m_open = new QAction(ResolveOpenText(languageName), m_menu.get());
    m_exit = new QAction(ResolveExitText(languageName), m_menu.get());
    m_icon->setToolTip(QStringLiteral("Qzo Lexora"));
    // The tray icon does not take ownership of the menu, which is why m_menu holds it.
    m_icon->setContextMenu(m_menu.get());
    const QIcon image = TryCreateWindowIcon(logger, sources);
    if (!image.isNull()) {
        m_icon->setIcon(image);
    }
    m_menu->addAction(m_open);
    m_menu->addAction(m_exit);
    // Connects signal to signal: choosing the menu entry emits OpenRequested directly, with no
    // slot in between.
    connect(m_open, &QAction::triggered, this, &PrintServiceTrayIcon::OpenRequested);
    connect(m_exit, &QAction::triggered, this, &PrintServiceTrayIcon::ExitRequested);
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trigger is the plain click. The other reasons, such as a double click, a middle click or
        // the request for the context menu, are ignored here.
        if (reason == QSystemTrayIcon::Trigger) {
            Q_EMIT OpenRequested();
        }
    });
}

PrintServiceTrayIcon::~PrintServiceTrayIcon()
{
    // Detaches the menu while both objects still exist. Afterwards the members go in reverse order
    // of declaration, the icon before the menu.
    m_icon->setContextMenu(nullptr);
}

void PrintServiceTrayIcon::Show()
{
    m_icon->show();
}

void PrintServiceTrayIcon::Hide()
{
    m_icon->hide();
}

} // namespace qzo
