#pragma once

#include "core/Color.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QLabel;
class QPushButton;

namespace qzo {

class AppConfig;

// The confirmation before a PDF is converted: title, what will happen, the file's name, Cancel
// and Confirm. Takes the reader's colours, font and weight; the arrow keys reach every text,
// Alt with plus or minus zooms the whole content, Enter confirms (except on Cancel) and Escape
// cancels. It makes sure it holds the keyboard focus when it opens.
class MakeLexoraDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr double MinimumZoom = 1.0;
    static constexpr double MaximumZoom = 5.0;
    static constexpr double ZoomStep = 0.1;

    // documentName: the name shown for the PDF; empty means the file name of the path.
    MakeLexoraDialog(const AppConfig& settings, const QString& pdfPath, QWidget* owner = nullptr,
                     const QString& documentName = QString());

    bool IsConfirmed() const { return m_confirmed; }
    double Zoom() const { return m_zoom; }

    // Black or white, whichever contrasts more with the accent (ties go to black).
    static Color LegibleForeground(Color accent);
    static double RelativeLuminance(Color color);
    // The zoom after one step, rounded to one decimal and held between the limits.
    static double NextZoom(double zoom, double step);

    QLabel* TitleTextBlock() const { return m_title; }
    QLabel* FileNameTextBlock() const { return m_fileName; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* ConfirmButton() const { return m_confirm; }

    // Focuses the preferred control (Confirm, else Cancel, else the title) and raises the dialog.
    void EnsureDialogKeyboardFocus(bool force);

    // The dialog's key handling, ahead of its children: true when the key was used.
    bool HandleKey(QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void ApplyAppearance();
    void CentreOnOwner();
    void ApplyZoom();
    void ScheduleDialogKeyboardFocus(bool force);
    bool MoveFocus(bool forward);
    void Close(bool confirmed);

    const AppConfig& m_settings;
    QString m_pdfPath;
    bool m_confirmed = false;
    double m_zoom = 1.0;
    QWidget* m_content = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_fileLabel = nullptr;
    QLabel* m_fileName = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_confirm = nullptr;
    QHash<QWidget*, double> m_baseFontSizes;
};

} // namespace qzo
