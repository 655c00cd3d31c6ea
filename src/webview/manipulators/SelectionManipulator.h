#pragma once

#include "core/Color.h"
#include "webview/IPageMessageReceiver.h"
#include "webview/manipulators/ScriptManipulator.h"

#include <QObject>

namespace qzo {

// Watches the page's text selection through its selection script and raises SelectionChanged
// for every selection the page reports (the empty text when it vanished). Optionally colours
// the page's selection highlight; the host may change the colours and apply the script again.
class SelectionManipulator : public QObject, public ScriptManipulator, public IPageMessageReceiver
{
    Q_OBJECT

public:
    static constexpr const char* MessagePrefix = "QZO_Selection_";

    SelectionManipulator(IWebView2Handler& handler, bool useCustomColors, Color foreground, Color background,
                         QObject* parent = nullptr);

    void SetColors(bool useCustomColors, Color foreground, Color background);
    bool UseCustomColors() const { return m_useCustomColors; }
    Color SelectionForeground() const { return m_foreground; }
    Color SelectionBackground() const { return m_background; }

    std::optional<QString> GetScript() const override;
    void OnJavascriptMessage(const QString& message) override;

Q_SIGNALS:
    void SelectionChanged(qzo::SelectionManipulator* sender, const QString& text);

private:
    bool m_useCustomColors = false;
    Color m_foreground;
    Color m_background;
};

} // namespace qzo
