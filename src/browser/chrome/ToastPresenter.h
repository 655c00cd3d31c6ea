#pragma once

#include "core/Color.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAccessibleEvent;
class QFrame;
class QLabel;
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

    void ShowToastMessage(const QString& text, int durationMs, const Look& look);
    // Withdraws the toast on display: its timer is cancelled and the panel hidden.
    void CancelAndHideToast();
    void AnnounceToastMessage(const QString& text);

    QFrame* ToastBorder() const { return m_border; }
    QLabel* ToastTextBlock() const { return m_text; }
    QLabel* ToastAnnouncementTextBlock() const { return m_announcement; }
    bool IsToastVisible() const;

    // Where accessibility events go; the platform's accessibility bridge unless replaced.
    std::function<void(QAccessibleEvent*)> AccessibilityUpdate;

Q_SIGNALS:
    void ToastHidden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceToast();

    QPointer<QWidget> m_host;
    QFrame* m_border = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_announcement = nullptr;
    QTimer* m_timer = nullptr;
    double m_scale = 1.0;
    quint64 m_announcementGeneration = 0;
};

}  // namespace qzo
