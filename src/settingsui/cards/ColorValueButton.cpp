/*
 * Keeps a bare 80 x 60 button whose look comes from one child widget; a mouse click, Return and
 * Enter all end in the clicked signal.
 */
#include "settingsui/cards/ColorValueButton.h"

#include "core/cursors/CursorStateUtilities.h"
#include "settingsui/cards/SettingCardLook.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace qzo {

ColorValueButton::ColorValueButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setProperty("StyleClass", QStringLiteral("ColorValueButton"));
    setFixedSize(80, 60);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(CursorStateUtilities::HandCursor());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// The content must not be null. It becomes the button's child, so it is deleted with the button,
// and the zero margins of the layout let it cover the whole surface.
void ColorValueButton::SetContent(QWidget* content)
{
    m_content = content;
    content->setParent(this);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout()->addWidget(content);
}

void ColorValueButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// QAbstractButton leaves paintEvent pure virtual, so the override has to stay even though it draws
// nothing.
void ColorValueButton::paintEvent(QPaintEvent*)
{
    // Only the content shows; the focus shows as the panel's focus mark around the swatch frame.
}

} // namespace qzo
