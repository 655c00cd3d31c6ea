#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace qzo {

class FontAwesomeIcon;
class SelectSettingOption;

// One option of the option picker (an item container holding an "OptionCard"): its picture or
// fallback icon and its label. Focusable; drawn with the hover and selected looks; a pointer tap
// reports Tapped.
class OptionCardItem : public QWidget
{
    Q_OBJECT

public:
    OptionCardItem(SelectSettingOption* option, QWidget* parent = nullptr);

    SelectSettingOption* Option() const { return m_option; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected);
    // Shows the option's current picture or fallback icon.
    void RefreshIcon();
    QLabel* LabelText() const { return m_label; }
    QLabel* IconImage() const { return m_image; }
    FontAwesomeIcon* FallbackIcon() const { return m_fallback; }

Q_SIGNALS:
    void Tapped(OptionCardItem* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointer<SelectSettingOption> m_option;
    QLabel* m_image = nullptr;
    FontAwesomeIcon* m_fallback = nullptr;
    QLabel* m_label = nullptr;
    bool m_selected = false;
};

} // namespace qzo
