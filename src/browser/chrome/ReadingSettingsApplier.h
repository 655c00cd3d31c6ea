#pragma once

#include "browser/AsyncLock.h"
#include "core/Color.h"
#include "core/SettingsEnums.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace qzo {

class AppConfig;
class IPageReadabilityHost;

// Sends the reading settings of the record (colour scheme, font family, weight) to the page, with
// the load mask around each restyling when the record asks for it. Colour changes from the user
// are serialised: at most one restyling waits, and a pass that finds a newer choice is dropped
// before it touches the page.
class ReadingSettingsApplier : public QObject
{
public:
    // colorLock: the lock shared with the window's other restylings; the applier's own without one.
    ReadingSettingsApplier(AppConfig& settings, IPageReadabilityHost& host, AsyncLock* colorLock = nullptr,
                           QObject* parent = nullptr);

    // The side menu's label colours (foreground, background).
    std::function<void(Color, std::optional<Color>)> RecolorMenu;
    // Reading overlays, media bar and cursor looks follow the scheme.
    std::function<void()> RefreshReadingModeAppearance;
    // Told when a queued restyling has finished, by success or failure.
    std::function<void()> QueuedColorApplyFinished;

    QCoro::Task<> ApplyColorScheme(std::optional<QString> schemeName, bool blocking);
    QCoro::Task<> ApplyFontFamily(std::optional<QString> family);
    QCoro::Task<> ApplyWeight(ViewerWeights weight);
    QCoro::Task<> ApplyWebPageReadabilityManipulations(bool blocking);
    QCoro::Task<> RunWithReadabilityLoadMaskIfEnabled(std::function<QCoro::Task<>()> action);

    // A colour choice was stored: the version rises and a queued restyling is posted.
    void NoteColorChanged();
    void QueueColorSchemeApply();
    QCoro::Task<> ApplyQueuedColorSchemeAsync();

    AsyncLock& ColorLock() { return *m_colorLock; }
    int ColorVersion() const { return m_colorVersion; }
    bool IsColorApplyQueued() const { return m_colorApplyQueued; }

private:
    QCoro::Task<> ResetPageColors(bool blocking);
    void PostQueueColorSchemeApply();

    AppConfig& m_settings;
    IPageReadabilityHost& m_host;
    AsyncLock m_ownColorLock;
    AsyncLock* m_colorLock = nullptr;
    int m_colorVersion = 0;
    bool m_colorApplyQueued = false;
};

}  // namespace qzo
