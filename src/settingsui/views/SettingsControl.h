#pragma once

#include "core/Color.h"
#include "core/cursors/IApplicationCursorAware.h"
#include "core/listeners/ISettingsPanel.h"
#include "settingsui/SettingsSectionKind.h"
#include "settingsui/views/SettingsPanelServices.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace qzo {

class AppConfig;
class ColorSectionPages;
class CursorIconPickerWindow;
class CursorIconSettingCard;
class FocusMarkOverlay;
class FontSectionPage;
class NativeCommonDialogUtilities;
class ReadingChoicePages;
class ISettingsPanelOwner;
class ISettingsUpdatedCallback;
class LiveRegionLabel;
class ScaleSettingCard;

// The settings panel: one page at a time in a scrolled list of large setting cards, under a
// fixed header with a round back button and a save button. Every opening starts on the common
// overview. Each navigation and refresh builds the page anew from the settings record; scroll
// position and keyboard focus are restored at once and again in steps posted behind the next
// layout pass, pending input and other work. Up and Down move the focus through the panel,
// Escape and the back button go one page back, and on the overview they close the panel; the
// save button writes the settings file and closes.
class SettingsControl : public QWidget, public ISettingsPanel, public IApplicationCursorAware
{
    Q_OBJECT

public:
    static constexpr quint32 FallbackAccentArgb = 0xFF55A012;

    // The owner (the window) receives the calls that go beyond change reports; may be none.
    explicit SettingsControl(ISettingsPanelOwner* owner = nullptr, QWidget* parent = nullptr);
    ~SettingsControl() override;

    // ISettingsPanel.
    QWidget* PanelWidget() override { return this; }
    void Initialize(AppConfig& settings, ISettingsUpdatedCallback& callback, std::function<void()> closeAction,
                    double maximumAppScale, QWidget* owner) override;
    void UpdateActiveSection(int section, bool resetViewport, bool scrollToBottom) override;
    bool TryNavigateBack() override;
    void FocusInitialElement() override;
    void FocusPreservingContentViewport() override;
    void RefreshAppearance() override;
    void ApplyApplicationCursor(bool on) override;
    bool IsShortcutCaptureActive() const override { return m_shortcutCaptureActive; }

    int ActiveSection() const override { return static_cast<int>(m_activeSection); }

    void UpdateActiveSection(SettingsSectionKind section, bool resetViewport, bool scrollToBottom);
    SettingsSectionKind ActiveSectionKind() const { return m_activeSection; }
    CommonSettingsSectionKind CommonSection() const { return m_commonSection; }

    // State shared with the page builders.
    AppConfig* Settings() const { return m_settings; }
    ISettingsUpdatedCallback* Callback() const { return m_callback; }
    ISettingsPanelOwner* Owner() const { return m_owner; }
    QWidget* OwnerWindow() const { return m_ownerWindow; }
    double MaximumAppScale() const { return m_maximumAppScale; }
    std::optional<double> PendingAppScale() const { return m_pendingAppScale; }
    void SetPendingAppScale(std::optional<double> scale) { m_pendingAppScale = scale; }
    void SetShortcutCaptureActive(bool active) { m_shortcutCaptureActive = active; }
    int RebuildCount() const { return m_rebuildCount; }
    // Dialogs, icon catalogue and favicons of the pages.
    const SettingsPanelServices& Services() const { return m_services; }
    void SetServices(SettingsPanelServices services) { m_services = std::move(services); }
    // The cursor-icon picker while it is open: the panel's appearance refresh re-themes it too.
    CursorIconPickerWindow* OpenPickerWindow() const;
    void SetOpenPickerWindow(CursorIconPickerWindow* picker);
    int PointerDragCount() const { return m_pointerDragCount; }
    // A pointer drag inside the page began: no scroll snapshot is taken until it ends.
    void BeginContentPointerDrag() { ++m_pointerDragCount; }

    // The colour and font dialogs the pages open (the process-wide ones unless set).
    NativeCommonDialogUtilities& CommonDialogs() const { return m_services.DialogsOrShared(); }
    void SetCommonDialogs(NativeCommonDialogUtilities& dialogs) { m_services.Dialogs = &dialogs; }
    // The colour, font, mode and weight pages.
    ColorSectionPages& ColorPages();
    FontSectionPage& FontPage();
    ReadingChoicePages& ReadingChoices();

    // Layout parts.
    QPushButton* BackButton() const { return m_backButton; }
    QPushButton* SaveButton() const { return m_saveButton; }
    QScrollArea* ContentScrollViewer() const { return m_scrollViewer; }
    QWidget* ContentPanel() const { return m_contentPanel; }
    QLabel* StatusText() const;
    FocusMarkOverlay* FocusMark() const { return m_focusMark; }
    // The page's elements, in order.
    QList<QWidget*> ContentList() const;
    void AddContent(QWidget* element);

    // Scroll position of the page.
    QPoint ContentOffset() const;
    void ResetContentViewport();
    void RestoreContentViewport(QPoint offset);
    void ScrollContentViewportToBottom();
    void FocusFirstContentElement();

    // Builders for the pages.
    QLabel* CreateHeaderTextBlock(const QString& text, const QString& styleClass, bool focusable);
    void AddCommonSubSectionHeader(const QString& title, const QString& icon);
    CursorIconSettingCard* CreateCommonNavigationCard(const QString& title, const QString& icon,
                                                      CommonSettingsSectionKind page, const QString& actionText);
    CursorIconSettingCard* CreateSectionNavigationCard(const QString& title, const QString& icon,
                                                       SettingsSectionKind section, const QString& actionText);
    CursorIconSettingCard* CreateCommonActionCard(const QString& title, const QString& icon, const QString& actionText,
                                                  std::function<void()> action);
    QWidget* ApplyCursorState(QWidget* control);
    ScaleSettingCard* ApplySliderDragScrollSuppression(ScaleSettingCard* card);
    void ResumeContentScrollAfterPointerDrag();
    // After a dialog or picker window closed: the main window takes the keyboard back.
    static void RestoreMainOwnerAfterDialog(QWidget* window, QWidget* ownerWindow);

    // Stores a pending application scale that differs from the stored one and reports it.
    void CommitPendingAppScale();

    // Tells screen readers the text through the hidden live region, also when it repeats.
    void Announce(const QString& text);

    // The two header actions.
    void RunBackAction();
    void RunSaveAction();

    // The colour pages' own state.
    bool IsAdvancedColorPage() const { return m_advanced; }
    void SetAdvancedColorPage(bool advanced) { m_advanced = advanced; }
    std::optional<int> SelectedRule() const { return m_selectedRule; }
    void SetSelectedRule(std::optional<int> rule) { m_selectedRule = rule; }
    void SetSavedSchemeListOffset(QPoint offset) { m_savedSchemeListOffset = offset; }
    void SetSavedRuleListOffset(QPoint offset) { m_savedRuleListOffset = offset; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void ApplyLocalization();
    void ApplyHeaderButtonLook();
    void ApplyAppCursorFallback();
    bool UseApplicationCursor() const;
    Color AccentForCards() const;

    bool OnSettingsKeyDown(QKeyEvent* event, QWidget* source);
    bool TryHandleArrowFocusNavigation(QKeyEvent* event, QWidget* source);
    bool TryHandleTabCycle(QKeyEvent* event, QWidget* source);
    QList<QWidget*> GetArrowFocusableControls() const;
    bool IsControlVisibleInTree(const QWidget* control) const;
    QWidget* ResolveCurrentFocusableControl(const QList<QWidget*>& candidates, QWidget* source) const;
    static bool IsTextInputSource(QWidget* source);
    void OnSettingsPointerPressed(QMouseEvent* event, QWidget* source);
    bool IsPointerInsideContentViewport(QPoint globalPosition) const;
    void ApplyContentOffset(QPoint offset);
    void RememberOverviewOffset();
    void ClearContent();
    void SettleNewPageLayout();

    // Where the keyboard focus is on the page: the element of the content list and the control
    // among that element's focusable controls.
    struct FocusPlace
    {
        int Element = -1;
        int Control = -1;
    };
    // Which page is shown: section, common sub-page, advanced flag and selected rule.
    struct PageKey
    {
        SettingsSectionKind Section = SettingsSectionKind::Common;
        CommonSettingsSectionKind Common = CommonSettingsSectionKind::Overview;
        bool Advanced = false;
        std::optional<int> Rule;
        friend bool operator==(const PageKey&, const PageKey&) = default;
    };
    PageKey CurrentPageKey() const;
    std::optional<FocusPlace> CurrentFocusPlace() const;
    void RestoreFocusPlace(FocusPlace place);
    static QList<QWidget*> FocusableControlsOf(QWidget* element);

    // The pages (SettingsControlPages.cpp).
    void BuildColorsSection();
    void BuildFontSection();
    void BuildModeSection();
    void BuildWeightSection();
    void BuildCommonSection();
    void BuildCommonOverviewSection();
    void BuildCommonSubSectionFrame(const char* titleKey);
    void BuildCommonDisplaySection();
    void BuildCommonAdvancedSection();

    ISettingsPanelOwner* m_owner = nullptr;
    AppConfig* m_settings = nullptr;
    ISettingsUpdatedCallback* m_callback = nullptr;
    std::function<void()> m_closeAction;
    QWidget* m_ownerWindow = nullptr;
    double m_maximumAppScale = 5.0;
    SettingsSectionKind m_activeSection = SettingsSectionKind::Common;
    CommonSettingsSectionKind m_commonSection = CommonSettingsSectionKind::Overview;
    bool m_advanced = false;
    std::optional<int> m_selectedRule;
    std::optional<double> m_pendingAppScale;
    QPoint m_savedOverviewOffset;
    QPoint m_savedSchemeListOffset;
    QPoint m_savedRuleListOffset;
    int m_rebuildCount = 0;
    std::optional<PageKey> m_builtPage;
    int m_pointerDragCount = 0;
    bool m_shortcutCaptureActive = false;
    SettingsPanelServices m_services;
    QPointer<CursorIconPickerWindow> m_openPicker;
    ColorSectionPages* m_colorPages = nullptr;
    FontSectionPage* m_fontPage = nullptr;
    ReadingChoicePages* m_readingChoices = nullptr;

    QPushButton* m_backButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QScrollArea* m_scrollViewer = nullptr;
    QWidget* m_contentPanel = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    LiveRegionLabel* m_statusText = nullptr;
    FocusMarkOverlay* m_focusMark = nullptr;
};

} // namespace qzo
