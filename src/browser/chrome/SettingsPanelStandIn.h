#pragma once

#include "core/listeners/ISettingsPanel.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace qzo {

// The window's settings panel until the full one takes its place: a plain cover over the page
// that names the open section and closes again; it keeps the record untouched.
class SettingsPanelStandIn final : public QWidget, public ISettingsPanel
{
    Q_OBJECT

public:
    explicit SettingsPanelStandIn(QWidget* parent = nullptr);

    QWidget* PanelWidget() override { return this; }
    void Initialize(AppConfig& settings, ISettingsUpdatedCallback& callback, std::function<void()> closeAction,
                    double maximumAppScale, QWidget* owner) override;
    void UpdateActiveSection(int section, bool resetViewport, bool scrollToBottom) override;
    bool TryNavigateBack() override;
    void FocusInitialElement() override;
    void FocusPreservingContentViewport() override;
    void RefreshAppearance() override;
    void ApplyApplicationCursor(bool on) override;
    bool IsShortcutCaptureActive() const override { return false; }

    int InitializeCount() const { return m_initializeCount; }
    int ActiveSection() const { return m_section; }
    double MaximumAppScale() const { return m_maximumAppScale; }
    QPushButton* CloseButton() const { return m_closeButton; }

private:
    void ShowSection();

    std::function<void()> m_closeAction;
    QLabel* m_title = nullptr;
    QPushButton* m_closeButton = nullptr;
    int m_initializeCount = 0;
    int m_section = Common;
    double m_maximumAppScale = 1.0;
};

} // namespace qzo
