#pragma once

#include "core/Color.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAccessibleEvent;
class QFrame;
class QLabel;
class QProgressBar;
class QTimer;
class QWidget;

namespace qzo {

// The short confirmation message at the bottom of a window, and its screen-reader announcement.
// One toast is visible at a time: a new one replaces the text at once and restarts the time; the
// replaced toast's timer never hides its successor.
class ToastPresenter : public QObject
{
    Q_OBJECT

public:
    struct Look
    {
        Color Foreground = Color::FromArgb(0xFF000000);  // the panel, at 0.95 opacity
        Color Background = Color::FromArgb(0xFFFFFFFF);  // the text
        double Scale = 1.0;
    };

    // The toast parts become children of host, kept at its bottom centre.
    explicit ToastPresenter(QWidget* host);

    // Shows the toast, with the running progress bar under the text when progress is set; answers
    // the toast's number for ToastEnded.
    quint64 ShowToastMessage(const QString& text, int durationMs, const Look& look, bool progress = false);
    // Withdraws the toast on display: its timer is cancelled and the panel hidden.
    void CancelAndHideToast();
    // Whether the toast of that number is still on display and its time still running.
    bool IsToastRunning(quint64 toast) const;
    void AnnounceToastMessage(const QString& text);

    QFrame* ToastBorder() const { return m_border; }
    QLabel* ToastTextBlock() const { return m_text; }
    QLabel* ToastAnnouncementTextBlock() const { return m_announcement; }
    QProgressBar* ToastProgressBar() const { return m_progress; }
    bool IsToastVisible() const;

    // Where accessibility events go; the platform's accessibility bridge unless replaced.
    std::function<void(QAccessibleEvent*)> AccessibilityUpdate;

Q_SIGNALS:
    void ToastHidden();
    // The toast's time ran out, or it was replaced or withdrawn.
    void ToastEnded(quint64 toast);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceToast();

    QPointer<QWidget> m_host;
    QFrame* m_border = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_announcement = nullptr;
    QProgressBar* m_progress = nullptr;
    quint64 m_toast = 0;  // number of the toast on display (or last shown)
    QTimer* m_timer = nullptr;
    double m_scale = 1.0;
    quint64 m_announcementGeneration = 0;
};

}  // namespace qzo
