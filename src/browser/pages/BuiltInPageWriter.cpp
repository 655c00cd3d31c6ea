#include "browser/pages/BuiltInPageWriter.h"

#include "core/AppConfig.h"
#include "core/AppShortcutCatalog.h"
#include "core/FileSystemError.h"
#include "core/assets/AppAssets.h"
#include "core/languages/LanguageUtilities.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace qzo {

namespace {

struct PageTexts
{
    const char* Lang;
    const char* StartHeading;
    const char* StartLead;
    const char* StartButton;
    const char* HelpTitle;
    const char* HelpHeading;
    const char* HelpShortcuts;
    const char* ErrorTitle;
    const char* ErrorMessage;
};

const PageTexts kTexts[] = {
    {"en", "Make every page easier to read.",
        "Open any website and adjust it to your needs. Use clearer fonts, calmer colors, focused reading modes, and simple controls when a page is too busy.",
        "Start with any web page", "Qzo Lexora Help", "Help for lexora browsing.", "Configured shortcuts", "Error page",
        "The requested page could not be opened."},
    {"nl", "Maak elke pagina makkelijker leesbaar.",
        "Open een website en pas die aan aan wat jij nodig hebt. Gebruik duidelijkere letters, rustigere kleuren, gerichte leesmodi en eenvoudige bediening wanneer een pagina te druk is.",
        "Start met elke webpagina", "Qzo Lexora Help", "Help voor leesbaar browsen.", "Ingestelde sneltoetsen", "Foutpagina",
        "De opgevraagde pagina kon niet worden geopend."},
    {"de", "Machen Sie jede Seite leichter lesbar.",
        "Oeffnen Sie eine Webseite und passen Sie sie an Ihre Beduerfnisse an. Nutzen Sie klarere Schriften, ruhigere Farben, fokussierte Lesemodi und einfache Bedienung, wenn eine Seite zu unruhig ist.",
        "Mit jeder Webseite starten", "Qzo Lexora Hilfe", "Hilfe f\u00fcr lesbares Browsing.", "Konfigurierte Tastenkombinationen",
        "Fehlerseite", "Die angeforderte Seite konnte nicht ge\u00f6ffnet werden."},
};

const PageTexts& TextsFor(const QString& languageId)
{
    for (const PageTexts& texts : kTexts) {
        if (languageId == QLatin1String(texts.Lang))
            return texts;
    }
    return kTexts[0];
}

QString Html(const char* text)
{
    return QString::fromUtf8(text).toHtmlEscaped();
}

const char* kSharedStyle = R"(
:root{--accent:#55A012;--ink:#111711;--paper:#f7f8f7;--line:rgba(17,23,17,0.13)}
body{margin:0;font-family:Inter,"Segoe UI",Arial,sans-serif;color:var(--ink);background:linear-gradient(#fff,var(--paper) 58%,#eef0ee);min-height:100vh}
main{max-width:1180px;margin:0 auto;padding:42px 20px 48px}
.hero{border-radius:20px;background:rgba(255,255,255,0.76);box-shadow:0 24px 60px rgba(17,23,17,0.12);padding:40px}
.brand{display:flex;align-items:center;gap:14px;font-weight:800}
.brand img{width:58px;height:58px;border-radius:12px}
h1{line-height:0.98;font-size:clamp(42px,6vw,74px);margin:28px 0 18px}
p.lead{font-size:22px;max-width:760px}
.pill{font:inherit;font-size:20px;font-weight:700;color:#fff;background:var(--accent);border:0;border-radius:999px;padding:14px 26px;cursor:pointer}
.pill.is-active{animation:pulse 650ms}
@keyframes pulse{34%{transform:scale(1.04)}}
.cards{display:grid;grid-template-columns:repeat(3,1fr);gap:16px;margin-top:28px}
.shortcut-card{display:flex;gap:12px;align-items:center;border:1px solid var(--line);border-radius:12px;background:rgba(255,255,255,0.88);padding:14px}
.shortcut-key{color:#fff;background:var(--accent);font-weight:800;border-radius:8px;padding:4px 10px;white-space:nowrap}
.shortcut-title{font-weight:700}
@media (max-width:980px){.cards{grid-template-columns:1fr}}
@media (max-width:560px){main{padding-left:12px;padding-right:12px}}
)";

QString StartTemplate(const PageTexts& t)
{
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"%1\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width\"><title>Qzo Lexora</title><style>%2</style></head>"
               "<body><main><section class=\"hero\"><div class=\"brand\"><img src=\"{{LOGO_SOURCE}}\" alt=\"Qzo Lexora logo\">"
               "<span>Qzo Lexora</span></div><h1>%3</h1><p class=\"lead\">%4</p>"
               "<button id=\"startAddressButton\" class=\"pill\" type=\"button\">%5</button></section></main>"
               "<script>(function(){var b=document.getElementById('startAddressButton');var t1=0,t2=0;"
               "function send(){var m='QZO_START_FOCUS_ADDRESS';"
               "try{if(window.QzoBridge&&typeof window.QzoBridge.PostMessage==='function'){window.QzoBridge.PostMessage(m);return;}}catch(e){}"
               "try{if(window.chrome&&window.chrome.webview&&window.chrome.webview.postMessage){window.chrome.webview.postMessage(m);return;}}catch(e){}}"
               "b.addEventListener('click',function(){clearTimeout(t1);clearTimeout(t2);b.classList.remove('is-active');"
               "document.body.classList.remove('address-focus-active');void b.offsetWidth;b.classList.add('is-active');"
               "document.body.classList.add('address-focus-active');t1=setTimeout(send,260);"
               "t2=setTimeout(function(){document.body.classList.remove('address-focus-active');},2200);});})();</script>"
               "</body></html>")
        .arg(QString::fromUtf8(t.Lang), QString::fromUtf8(kSharedStyle), Html(t.StartHeading), Html(t.StartLead),
            Html(t.StartButton));
}

QString ManualTemplate(const PageTexts& t)
{
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"%1\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width\"><title>%2</title><style>%3</style></head>"
               "<body><main><section class=\"hero\"><div class=\"brand\"><img src=\"{{LOGO_SOURCE}}\" alt=\"Qzo Lexora logo\">"
               "<span>Qzo Lexora</span></div><h1>%4</h1></section><h2>%5</h2>"
               "<div class=\"cards\" aria-label=\"%5\">{{SHORTCUT_CARDS}}</div></main></body></html>")
        .arg(QString::fromUtf8(t.Lang), Html(t.HelpTitle), QString::fromUtf8(kSharedStyle), Html(t.HelpHeading),
            Html(t.HelpShortcuts));
}

QString InvalidTemplate(const PageTexts& t)
{
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"%1\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width\"><title>%2</title><style>"
               "body{margin:0;min-height:100vh;display:flex;flex-direction:column;align-items:center;justify-content:center;"
               "background:#E53935;color:#fff;font-family:'Segoe UI',Tahoma,Geneva,Verdana,sans-serif;text-align:center}"
               ".face{font-size:100px;margin-bottom:20px}.message{font-size:24px;max-width:600px}</style></head>"
               "<body><div class=\"face\">:-(</div><div class=\"message\">%3</div></body></html>")
        .arg(QString::fromUtf8(t.Lang), Html(t.ErrorTitle), Html(t.ErrorMessage));
}

void WriteText(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw FileSystemError(QStringLiteral("the page file could not be written: ") + path);
}

// Copies the application logo into the data folder; the empty text when that fails.
QString WriteLogo(const QString& path)
{
    AppAssets::EnsureRegistered();
    QFile::remove(path);
    if (!QFile::copy(AppAssets::LogoPath, path))
        return QString();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return QUrl::fromLocalFile(path).toString();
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

QString BuiltInPageWriter::Template(Page page, const QString& languageId)
{
    const PageTexts& texts = TextsFor(languageId);
    switch (page) {
    case Page::Start:
        return StartTemplate(texts);
    case Page::Manual:
        return ManualTemplate(texts);
    default:
        return InvalidTemplate(texts);
    }
}

QString BuiltInPageWriter::BuildShortcutCards(AppConfig& config)
{
    config.EnsureDefaultShortcuts();
    QString cards;
    for (const AppShortcutDefinition& definition : AppShortcutCatalog::Definitions()) {
        const AppShortcutBinding& binding = config.GetShortcutBinding(definition.Id);
        if (binding.Key.trimmed().isEmpty())
            continue;
        cards += QStringLiteral("<article class=\"shortcut-card\"><span class=\"shortcut-key\">%1</span>"
                                "<span class=\"shortcut-title\">%2</span></article>")
                     .arg(AppShortcutCatalog::FormatShortcutText(binding).toHtmlEscaped(),
                         LanguageUtilities::GetTranslation(definition.LabelKey).toHtmlEscaped());
    }
    return cards;
}

QString BuiltInPageWriter::Write(Page page, const AppConfig& config, const QString& dataFolder)
{
    const QString languageId = LanguageId(config);
    if (!QDir().mkpath(dataFolder))
        throw FileSystemError(QStringLiteral("the data folder could not be created: ") + dataFolder);
    const QString path = QDir(dataFolder).filePath(FileName(page, languageId));
    QString text = Template(page, languageId);
    if (page != Page::Invalid) {
        const QString logo = QDir(dataFolder).filePath(page == Page::Start ? QStringLiteral("start_logo.png") : QStringLiteral("manual_logo.png"));
        text.replace(QStringLiteral("{{LOGO_SOURCE}}"), WriteLogo(logo));
    }
    if (page == Page::Manual) {
        AppConfig copy = config;
        text.replace(QStringLiteral("{{SHORTCUT_CARDS}}"), BuildShortcutCards(copy));
    }
    WriteText(path, text);
    return path;
}

} // namespace qzo
