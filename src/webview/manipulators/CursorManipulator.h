#pragma once

#include "webview/IPageMessageReceiver.h"
#include "webview/manipulators/CursorHoverChangedEventArgs.h"
#include "webview/manipulators/ScriptManipulator.h"

#include <QObject>

namespace qzo {

// Installs the page's cursor tracker and turns its reports into CursorModeChanged.
class CursorManipulator : public QObject, public ScriptManipulator, public IPageMessageReceiver
{
    Q_OBJECT

public:
    static constexpr const char* MessagePrefix = "QZO_Cursor_";

    explicit CursorManipulator(IWebView2Handler& handler, QObject* parent = nullptr)
        : QObject(parent), ScriptManipulator(handler)
    {
    }

    std::optional<QString> GetScript() const override;
    void OnJavascriptMessage(const QString& message) override;
    // The report a message carries, or none when it is not a well-formed cursor report.
    static std::optional<CursorHoverChangedEventArgs> ParseMessage(const QString& message);

Q_SIGNALS:
    void CursorModeChanged(qzo::CursorManipulator* sender, const qzo::CursorHoverChangedEventArgs& args);
};

} // namespace qzo
