#pragma once

#include "settingsui/popups/SettingsPopupWindow.h"

#include <QFutureWatcher>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;

namespace qzo {

class CursorIconCatalog;
class CursorIconTile;
class FlowLayout;
class FocusMarkOverlay;
class ISettingsUpdatedCallback;
class LiveRegionLabel;

// The picker of a cursor's icon: every icon value of the icon set as a tile under a search box.
// The window opens at once; the icon list arrives from the catalogue's worker and the tiles are
// made 60 per pass of the event loop. Typing filters the tiles 150 ms after the last key; the
// arrows, Tab and Shift+Tab move between tiles without wrapping; a tile's click, Enter or Space
// closes with its value, Escape without one. Alt+C, Alt+F and Alt+T step the colour scheme, the
// font and the text weight forward, report the change and recolour the picker.
class CursorIconPickerWindow : public SettingsPopupWindow
{
    Q_OBJECT

public:
    static constexpr int BatchSize = 60;
    static constexpr int SearchDebounceMilliseconds = 150;

    // `icons` is the catalogue (none: the shared one); settings and callback may be none.
    CursorIconPickerWindow(const QString& icon, Color accent, double scale, bool frame, AppConfig* settings,
                           ISettingsUpdatedCallback* callback, CursorIconCatalog* icons = nullptr,
                           QWidget* parent = nullptr);
    ~CursorIconPickerWindow() override;

    void ApplySettingsAppearance();

    // The chosen icon value as the catalogue gives it; none after Escape or a close.
    std::optional<QString> Result() const { return m_result; }
    const QString& CurrentIcon() const { return m_currentIcon; }
    bool IsIconListLoaded() const { return m_listLoaded; }
    const QList<CursorIconTile*>& ShownTiles() const { return m_tiles; }
    int CandidateCount() const { return int(m_candidates.size()); }
    int RenderGeneration() const { return m_generation; }
    CursorIconTile* LastFocusedTile() const;
    int GetOptionColumnCount() const;
    void FocusOptionTileBy(int step);

    QLabel* TitleTextBlock() const { return m_titleText; }
    QLabel* ResultTextBlock() const { return m_resultText; }
    QWidget* SearchBoxBorder() const { return m_searchBorder; }
    QLineEdit* SearchTextBox() const { return m_searchBox; }
    QWidget* OptionPanel() const { return m_optionPanel; }
    QLabel* StatusText() const;
    QColor SearchBorderColor() const { return m_searchBorderColor; }
    FocusMarkOverlay* FocusMark() const { return m_focusMark; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void TakeIconList(QFuture<QStringList> list);
    void OnIconListArrived();
    // The palette of the settings as they are now (of a default record without settings).
    SettingsVisualPalette CurrentPalette() const;
    bool OnWindowKeyDown(QKeyEvent* event);
    bool TryHandleOptionNavigation(QKeyEvent* event);
    void BuildOptionButtons(const QString& searchText);
    void RenderOptionButtons(int generation, int start);
    void AnnounceStatus(const QString& message);
    void ApplySearchTextBoxColors();
    // The placeholder's colour is a palette role, which every styling pass of the box resets to
    // half the text colour: it is given back after each one.
    void ApplySearchPlaceholderColor();
    void ApplySearchFocusVisual();
    void SetSearchBorderColor(const QColor& color);
    void OnSearchTextChanged();
    void OnSearchDebounceTimerTick();
    void ApplyCursorState();
    void CloseWith(std::optional<QString> result);
    QString TileName(const QString& value, bool current) const;

    CursorIconCatalog& m_icons;
    QString m_currentIcon;
    Color m_accent;
    ISettingsUpdatedCallback* m_callback = nullptr;
    QStringList m_fullList;
    bool m_listLoaded = false;
    QFutureWatcher<QStringList> m_listWatcher;
    QStringList m_candidates;
    QList<CursorIconTile*> m_tiles;
    QPointer<CursorIconTile> m_lastFocused;
    QString m_pendingSearch;
    int m_generation = 0;
    bool m_pointerOverSearch = false;
    QTimer m_searchDebounce;
    std::optional<QString> m_result;
    QColor m_searchBorderColor;

    QLabel* m_titleText = nullptr;
    QLabel* m_resultText = nullptr;
    QWidget* m_searchBorder = nullptr;
    QLineEdit* m_searchBox = nullptr;
    QScrollArea* m_optionScroll = nullptr;
    QWidget* m_optionPanel = nullptr;
    FlowLayout* m_optionLayout = nullptr;
    LiveRegionLabel* m_statusText = nullptr;
    FocusMarkOverlay* m_focusMark = nullptr;
};

} // namespace qzo
