/*
 * Carries the stored reading settings to the page through the host, one awaited call after
 * another. A colour change enters at NoteColorChanged, which raises the version and posts a pass;
 * the pass takes the colour lock, checks that its version is still the newest, restyles the page
 * and goes round again if a newer choice came in meanwhile. Font and weight changes do not use the
 * version or the lock here; they can be wrapped in the load mask by
 * RunWithReadabilityLoadMaskIfEnabled.
 */
#include "browser/chrome/ReadingSettingsApplier.h"

#include "browser/chrome/IPageReadabilityHost.h"
#include "browser/chrome/ReadingSettingsTexts.h"
#include "core/AppConfig.h"
#include "core/CustomColorScheme.h"

#include <QTimer>

namespace qzo {
namespace {

const Color kBlack = Color::FromArgb(0xFF000000);
const Color kWhite = Color::FromArgb(0xFFFFFFFF);

}  // namespace

ReadingSettingsApplier::ReadingSettingsApplier(AppConfig& settings, IPageReadabilityHost& host, AsyncLock* colorLock,
                                               QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_host(host)
    , m_colorLock(colorLock ? colorLock : &m_ownColorLock)
{
}

QCoro::Task<> ReadingSettingsApplier::ResetPageColors(bool blocking)
{
    if (RecolorMenu) {
        RecolorMenu(kWhite, kBlack);
    }
    co_await m_host.ResetColors(blocking);
    co_await m_host.UpdateTextSelectionAppearance(false, kBlack, kWhite);
}

QCoro::Task<> ReadingSettingsApplier::ApplyColorScheme(std::optional<QString> schemeName, bool blocking)
{
    // The argument decides only between no scheme and some scheme; which scheme is applied comes
    // from the settings.
    if (!schemeName) {
        co_await ResetPageColors(blocking);
        co_return;
    }
    const CustomColorScheme* scheme = ReadingSettingsTexts::RetrieveSelectedColorScheme(m_settings);
    if (!scheme || !scheme->IsEnabled) {
        // A selection that is missing or disabled is also cleared in the settings, so later passes
        // take the short way above.
        m_settings.SelectedSchemeName.reset();
        co_await ResetPageColors(blocking);
        co_return;
    }
    if (scheme->Kind == CustomColorSchemeKind::Advanced) {
        if (RecolorMenu) {
            RecolorMenu(kWhite, kBlack);
        }
        // The rules are copied before the wait, so the settings keep their own list and the call
        // does not lean on the scheme pointer.
        QList<ColorRangeMapping> rules = scheme->ColorRangeMappings;
        co_await m_host.ChangeAdvancedColorMappings(std::move(rules), blocking);
        co_await m_host.UpdateTextSelectionAppearance(false, kBlack, kWhite);
        co_return;
    }
    const auto [foreground, background] = ReadingSettingsTexts::RetrieveColorScheme(m_settings);
    if (RecolorMenu) {
        RecolorMenu(foreground, background);
    }
    co_await m_host.ChangeColor(foreground, background, blocking);
    // Selected text gets the scheme's two colours swapped, so it stands out from the text around
    // it.
    co_await m_host.UpdateTextSelectionAppearance(true, background, foreground);
}

QCoro::Task<> ReadingSettingsApplier::ApplyFontFamily(std::optional<QString> family)
{
    if (!family || family->isEmpty()) {
        co_await m_host.ResetFontFamily();
    } else {
        co_await m_host.ChangeFontFamily(*family);
    }
}

QCoro::Task<> ReadingSettingsApplier::ApplyWeight(ViewerWeights weight)
{
    switch (weight) {
    case ViewerWeights::Italic: co_await m_host.SetItalicReading(true); break;
    case ViewerWeights::Bold: co_await m_host.SetBoldReading(true); break;
    case ViewerWeights::Bioniq: co_await m_host.SetBioniqReading(true); break;
    default: co_await m_host.SetNormalReading(); break;
    }
}

QCoro::Task<> ReadingSettingsApplier::ApplyWebPageReadabilityManipulations(bool blocking)
{
    // The steps run in order, and an exception in one skips the rest. Font and weight are read
    // only when their turn comes, so a value changed during the colour wait is used.
    co_await ApplyColorScheme(m_settings.SelectedSchemeName, blocking);
    co_await ApplyFontFamily(m_settings.SelectedAccessibilityFontFamily);
    co_await ApplyWeight(m_settings.SelectedAccessibilityWeight);
}

QCoro::Task<> ReadingSettingsApplier::RunWithReadabilityLoadMaskIfEnabled(std::function<QCoro::Task<>()> action)
{
    // The setting is read once, so switching it during the action cannot leave a begun mask
    // unreleased. A failure is held back until the mask is hidden, then passed on to the caller.
    const bool began = m_settings.HidePageUntilReadabilityApplied;
    const int key = began ? m_host.BeginReadabilityLoadMask() : 0;
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (began) {
        m_host.HideReadabilityLoadMask(key);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void ReadingSettingsApplier::NoteColorChanged()
{
    ++m_colorVersion;
    if (m_settings.HidePageUntilReadabilityApplied) {
        // Released by the pass that restyles this choice, or by the host's own fallback.
        m_host.BeginReadabilityLoadMask();
    }
    PostQueueColorSchemeApply();
}

void ReadingSettingsApplier::PostQueueColorSchemeApply()
{
    // Posted, so that the toast and chrome of the change are drawn before the page work starts.
    QTimer::singleShot(0, this, [this] { QueueColorSchemeApply(); });
}

void ReadingSettingsApplier::QueueColorSchemeApply()
{
    if (m_colorApplyQueued) {
        return;
    }
    // Set before the call, because the coroutine starts running at once and clears the flag itself
    // when it ends.
    m_colorApplyQueued = true;
    ApplyQueuedColorSchemeAsync();
}

QCoro::Task<> ReadingSettingsApplier::ApplyQueuedColorSchemeAsync()
{
    // Versions count up from 0, so -1 means that no pass got as far as the page.
    int applied = -1;
    std::exception_ptr failure;
    try {
        while (true) {
            const int version = m_colorVersion;
            const std::optional<QString> name = m_settings.SelectedSchemeName;
            co_await m_colorLock->Acquire();
            // The choice may have changed while waiting for the lock. If version 3 was read and 5
            // is current now, the lock is given back and the loop starts again with 5 and its
            // scheme name.
            if (m_colorVersion != version) {
                m_colorLock->Release();
                continue;
            }
            applied = version;
            // Taken before the page work, so the key names the mask current now, even if a newer
            // choice begins another during the waits.
            const int maskKey = m_host.CurrentReadabilityLoadMaskKey();
            const bool masked = m_settings.HidePageUntilReadabilityApplied;
            std::exception_ptr passFailure;
            try {
                // With the mask on, colours, font and weight are all applied, blocking; without it
                // only the colours are, not blocking.
                if (masked) {
                    std::exception_ptr maskFailure;
                    try {
                        co_await ApplyWebPageReadabilityManipulations(true);
                    } catch (...) {
                        maskFailure = std::current_exception();
                    }
                    m_host.HideReadabilityLoadMask(maskKey);
                    if (maskFailure) {
                        std::rethrow_exception(maskFailure);
                    }
                } else {
                    co_await ApplyColorScheme(name, false);
                }
            } catch (...) {
                passFailure = std::current_exception();
            }
            // Failures are caught first so that the lock is released on both outcomes before
            // anything is rethrown.
            m_colorLock->Release();
            if (passFailure) {
                std::rethrow_exception(passFailure);
            }
            // A newer version means another round; the looks are refreshed only after the pass
            // that is still current.
            if (m_colorVersion == version) {
                if (RefreshReadingModeAppearance) {
                    RefreshReadingModeAppearance();
                }
                break;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    m_colorApplyQueued = false;
    // The loop ends normally only when the versions match, so this matters after a failure: if
    // version 4 fails while 5 is already chosen, a new pass is posted for 5. If 4 is still the
    // newest, it is not tried again. The flag is cleared above so that the new pass can start.
    if (applied != m_colorVersion) {
        PostQueueColorSchemeApply();
    }
    if (QueuedColorApplyFinished) {
        QueuedColorApplyFinished();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace qzo
