#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace qzo {

class PrintServiceLogger;

// The print service's notification-area icon: tool tip "Qzo Lexora", a menu with Open and Exit,
// and Open again for a click on the icon itself.
class PrintServiceTrayIcon : public QObject
{
    Q_OBJECT

public:
    // Where the icon's image may come from, tried in this order.
    struct ImageSources
    {
        QString EmbeddedIcon;  // an application asset
        QString IconFile;      // "Qzo.ico" beside the executable
        QString EmbeddedLogo;  // the fallback asset

        static ImageSources Default();
    };

    PrintServiceTrayIcon(PrintServiceLogger& logger, const ImageSources& sources, const QString& languageName);
    ~PrintServiceTrayIcon() override;

    void Show();
    void Hide();

    QAction* OpenAction() const { return m_open; }
    QAction* ExitAction() const { return m_exit; }
    QMenu* Menu() const { return m_menu.get(); }
    QSystemTrayIcon* Icon() const { return m_icon.get(); }

    // The menu texts in the language (two-letter name); built-in texts where the table has none.
    static QString ResolveOpenText(const QString& languageName);
    static QString ResolveExitText(const QString& languageName);

    // The first image source that loads, or a null icon; logs each source that fails.
    static QIcon TryCreateWindowIcon(PrintServiceLogger& logger, const ImageSources& sources);

Q_SIGNALS:
    void OpenRequested();
    void ExitRequested();

private:
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    QAction* m_open = nullptr;
    QAction* m_exit = nullptr;
};

} // namespace qzo
