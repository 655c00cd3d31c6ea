#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace qzo {

class FontAwesomeCatalogue;

// A small decorative control that fills one icon of the icon set ("fa-solid fa-gear"), scaled to
// fit and centred, in a square whose side is its font size. It takes no focus and no pointer
// input and announces nothing to screen readers: the control around it carries the meaning.
class FontAwesomeIcon : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Icon READ Icon WRITE SetIcon)
    Q_PROPERTY(QString Value READ Icon WRITE SetValue)
    Q_PROPERTY(double FontSize READ FontSize WRITE SetFontSize)
    Q_PROPERTY(QBrush Foreground READ Foreground WRITE SetForeground)

public:
    explicit FontAwesomeIcon(QWidget* parent = nullptr);
    explicit FontAwesomeIcon(const QString& icon, QWidget* parent = nullptr);

    const QString& Icon() const { return m_icon; }
    void SetIcon(const QString& icon);
    // Same as SetIcon; a null text becomes the empty text.
    void SetValue(const QString& value) { SetIcon(value); }

    double FontSize() const { return m_fontSize; }
    void SetFontSize(double size);

    const QBrush& Foreground() const { return m_foreground; }
    void SetForeground(const QBrush& brush);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The path in view-box units and its view box, after the lookup for the current icon;
    // empty and zero when the icon is unknown.
    const QPainterPath& CachedPath();
    QRectF CachedViewBox();
    // How many times a path was looked up and parsed (the cache keeps this at one per icon text).
    int PathLookups() const { return m_pathLookups; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void EnsureGeometry();

    QString m_icon = QStringLiteral("");
    double m_fontSize = 16;
    QBrush m_foreground{Qt::black};

    QString m_cachedFor;
    bool m_hasCache = false;
    QPainterPath m_path;
    QRectF m_viewBox;
    int m_pathLookups = 0;
};

} // namespace qzo
