#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <QCoro/QCoroTask>

#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

namespace qzo {

// The debug console: a separate window that shows how many frames per second the UI thread
// serves, runs JavaScript typed by the user in the current page and collects output blocks such
// as a PDF conversion's debug report. The browser window owns it and hands it the function that
// runs the code; closing the console (not hiding it) raises DisableRequested.
class DebugOverlayWindow : public QWidget
{
    Q_OBJECT

public:
    // Runs the code in the page and answers the result text.
    using Executor = std::function<QCoro::Task<QString>(QString)>;

    static constexpr int MaxLinesPerItem = 96;
    static constexpr int MaxLineLength = 4096;

    explicit DebugOverlayWindow(Executor executor, QWidget* parent = nullptr);

    // Shows the frame rate, rounded, negative values as 0.
    void UpdateMetrics(double framesPerSecond);

    // Appends a block of output, separated from earlier output by an empty gap. Blank text is
    // ignored. UI thread only.
    void AppendOutputBlock(const QString& text);

    // Runs the script input's text (as the run button and Ctrl+Return do).
    QCoro::Task<> RunScriptAsync();

    // Selects every output item (Ctrl+A in the output list).
    void SelectAllOutput();
    // Copies the selected items, or the whole output when all or none are selected.
    void CopyOutput();

    // Parts and state, for the window and for tests.
    QPlainTextEdit* ScriptInput() const { return m_scriptInput; }
    QToolButton* RunButton() const { return m_runButton; }
    QListWidget* OutputList() const { return m_outputList; }
    QLabel* FrameRateText() const { return m_frameRateText; }
    const QString& OutputText() const { return m_outputText; }
    QStringList OutputItems() const;
    bool IsRunning() const { return m_isRunning; }
    bool IsAllSelected() const { return m_allSelected; }

Q_SIGNALS:
    // The user closed the console.
    void DisableRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildContent();
    QWidget* BuildSidePanel();
    void OnRunClicked();
    void OnOutputSelectionChanged();
    void ShowOutputContextMenu(const QPoint& position);
    bool HandleInputKey(QKeyEvent* key);
    bool HandleOutputKey(QKeyEvent* key);
    void AppendLine(const QString& line);
    void AddOutputChunks(const QString& text);
    void AddOutputItem(const QString& chunk);
    void ScrollToLastItem();

    Executor m_executor;
    QPlainTextEdit* m_scriptInput = nullptr;
    QToolButton* m_runButton = nullptr;
    QListWidget* m_outputList = nullptr;
    QLabel* m_frameRateText = nullptr;
    QString m_outputText;
    bool m_isRunning = false;
    bool m_hasOutput = false;
    bool m_allSelected = false;
    bool m_selecting = false;
};

} // namespace qzo
