#pragma once

#include "core/AppShortcutBinding.h"
#include "core/Color.h"
#include "core/ColorRangeMapping.h"
#include "core/CustomColorScheme.h"
#include "core/SettingsEnums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qzo {

// The one settings record of the program. The window holds it for the whole run and hands it
// by reference to the parts that read and change it. Written whole to "settings.json".
//
// A font family is kept as its family name; an empty name in the enabled list is an empty slot.
// A missing list (std::nullopt) is different from an empty one: start-up fills only missing lists.
class AppConfig
{
public:
    AppConfig() = default;

    std::optional<SupportedLanguages> SelectedLanguage;
    std::optional<QList<ViewerWeights>> EnabledAccessibilityWeights;
    QList<CustomColorScheme> CustomColorSchemes;
    std::optional<QString> SelectedSchemeName;
    QString CursorIndicatorIcon = QStringLiteral("fa-solid fa-i-cursor");
    bool UseApplicationCursor = false;
    bool VisualCrashPreventionEnabled = false;
    bool InspectEnabled = false;
    bool HidePageUntilReadabilityApplied = false;
    bool DebugOverlayEnabled = false;  // not stored in the file
    Color CursorIndicatorAccentColor = DefaultAccentColor();
    double CursorIndicatorScale = 1.5;
    bool CursorIndicatorFrameEnabled = false;
    QString StandardCursorIcon = QStringLiteral("fa-solid fa-arrow-pointer");
    Color StandardCursorAccentColor = DefaultAccentColor();
    double StandardCursorScale = 1.5;
    bool StandardCursorFrameEnabled = false;
    QString LinkCursorIcon = QStringLiteral("fa-solid fa-hand-pointer");
    Color LinkCursorAccentColor = DefaultAccentColor();
    double LinkCursorScale = 1.5;
    bool LinkCursorFrameEnabled = false;
    Color GlobalAccentColor = DefaultAccentColor();
    std::optional<QStringList> EnabledAccessibilityFontFamilies;
    std::optional<QList<ReadModes>> EnabledAccessibilityReadModes;
    std::optional<QString> SelectedAccessibilityFontFamily;
    ViewerWeights SelectedAccessibilityWeight = ViewerWeights::Default;
    ReadModes SelectedAccessibilityReadMode = ReadModes::Default;
    int DefaultSpeechRate = 1;
    int SingleWordReadingSpeedLevel = 10;
    double SingleLineReadingSpeedFactor = 1.0;
    double ZoomFactor = 1.5;
    double UIZoomFactor = 3.5;
    SearchEngines SearchEngine = SearchEngines::DuckDuckGo;
    StartupPageKind StartupPage = StartupPageKind::Start;
    QString StartupCustomUrl;
    bool UsePageTitleAsWindowTitle = true;
    QString LastVisitedUrl;
    double AppScaleFactor = 1.0;
    QList<AppShortcutBinding> ShortcutBindings;
    double UserInterfaceFontSize = 36.0;
    int Screen = -1;
    bool IsBrowser = true;
    bool IsFullscreen = false;
    bool IsManual = false;
    int CurrentPageIndex = 0;
    QStringList CustomHtmlSources;  // the "--source" arguments; not stored in the file
    std::optional<double> PrefWindowTop;
    std::optional<double> PrefWindowLeft;
    std::optional<double> PrefWindowWidth;
    std::optional<double> PrefWindowHeight;

    // Writes the whole record to "settings.json" in the data folder, replacing the file atomically.
    // The data folder must exist; throws FileSystemError when the file cannot be written.
    void SaveExistingConfig() const;

    // Fills an empty scheme list with the four default schemes, or adds the default advanced
    // scheme when the list has none; the first advanced scheme keeps its rules.
    void EnsureDefaultSchemes();

    // Appends the catalogue's default binding for every action that has no binding of its exact id.
    void EnsureDefaultShortcuts();

    static CustomColorScheme CreateDefaultAdvancedColorScheme();
    static QList<ColorRangeMapping> CreateDefaultAdvancedColorMappings();

    // The first binding with exactly this id; an id without one gains its default binding (or an
    // unbound one when the catalogue does not know it), which is appended and returned.
    // The reference stays valid until the binding list changes.
    AppShortcutBinding& GetShortcutBinding(const QString& id);

    // Replaces the first binding with the same id in place, or appends the binding.
    void SetShortcutBinding(const AppShortcutBinding& binding);

    // Text forms of the font families and colours, as the settings file stores them.
    std::optional<QStringList> SerializedEnabledAccessibilityFontFamilies() const;
    void SetSerializedEnabledAccessibilityFontFamilies(const std::optional<QStringList>& names);
    std::optional<QString> SerializedSelectedAccessibilityFontFamily() const;
    void SetSerializedSelectedAccessibilityFontFamily(const std::optional<QString>& name);

    QString SerializedCursorIndicatorAccentColor() const;
    void SetSerializedCursorIndicatorAccentColor(const QString& text);
    QString SerializedStandardCursorAccentColor() const;
    void SetSerializedStandardCursorAccentColor(const QString& text);
    QString SerializedLinkCursorAccentColor() const;
    void SetSerializedLinkCursorAccentColor(const QString& text);
    QString SerializedGlobalAccentColor() const;
    void SetSerializedGlobalAccentColor(const QString& text);

    // The number of slots the stored list of enabled font families always has.
    static constexpr int StoredFontSlotCount = 3;

    static constexpr Color DefaultAccentColor() { return Color::FromArgb(0xFF55A012); }

    friend bool operator==(const AppConfig&, const AppConfig&) = default;
};

}  // namespace qzo
