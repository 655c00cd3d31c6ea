#pragma once

#include <QHash>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QLayout;
class QWidget;

namespace qzo {

// Scales a strip of the window's chrome (the address bar, the window bar) and everything in it by
// one factor, as a layout transform would: fixed sizes, layout margins and gaps, and text sizes,
// a pixel "font-size" in a widget's style sheet included. A style sheet replaced later (a new
// theme) is taken as the new unscaled look and scaled again. The sizes met first, when a part is
// seen for the first time, are the unscaled ones. UI thread only.
class ChromePanelScale : public QObject
{
    Q_OBJECT

public:
    explicit ChromePanelScale(QWidget* panel, QObject* parent = nullptr);

    void Apply(double scale);
    double Scale() const { return m_scale; }

    // The style sheet with every font size in px or pt multiplied by the scale (at least 1).
    static QString ScaleFontSizes(const QString& styleSheet, double scale);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct WidgetBase
    {
        QSize MinimumSize;
        QSize MaximumSize;
        double IconSize = 0;  // the icon control's own size, 0 for other widgets
        QString StyleSheet;   // as given, unscaled
        QString Written;      // the scaled sheet last set here
    };
    struct LayoutBase
    {
        QMargins Margins;
        int Spacing = 0;
        QList<QSize> Gaps;  // the fixed gaps between the items, in order
    };

    void ApplyToWidget(QWidget* widget);
    void ApplyToLayout(QLayout* layout);
    void ApplyStyleSheet(QWidget* widget, WidgetBase& base);
    int Scaled(int value) const;

    QPointer<QWidget> m_panel;
    double m_scale = 1.0;
    QHash<QWidget*, WidgetBase> m_widgets;
    QHash<QLayout*, LayoutBase> m_layouts;
    bool m_writing = false;
};

} // namespace qzo
