#pragma once

#include <QAbstractButton>
#include <QString>

namespace qzo {

class FontAwesomeIcon;

// A small icon button of a card (style class "IconButton"): no background, padding 16, the icon
// in "SettingsMutedBrush" and, under the pointer, in "ApplicationAccentBrush" on
// "CardActiveBrush". A fixed foreground brush (the danger colour of a remove button) wins over
// both.
class CardIconButton : public QAbstractButton
{
    Q_OBJECT

public:
    CardIconButton(const QString& icon, QWidget* parent = nullptr);

    // The brush the icon keeps whatever the pointer does; empty for the default looks.
    void SetFixedForegroundBrush(const QString& key);
    // The brush the icon shows now.
    QString CurrentForegroundBrush() const;
    FontAwesomeIcon* Icon() const { return m_icon; }

    QSize sizeHint() const override;

    // The look the icon buttons and the drag handle share: "CardActiveBrush" under the pointer,
    // else nothing, and a dashed accent ring with the keyboard focus.
    static void PaintHoverSurface(QWidget* widget);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void RefreshIconColor();

    FontAwesomeIcon* m_icon = nullptr;
    QString m_fixedBrush;
};

} // namespace qzo
