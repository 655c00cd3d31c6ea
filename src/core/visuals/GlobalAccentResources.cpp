/*
 * Spreads one accent colour over the places where widgets can pick it up: dynamic properties of
 * the application object, the brushes of the application's ResourceDictionary, and the Highlight
 * and Link roles of the palette. The two key lists name the colour and brush entries to write.
 * Calling it again with the same colour leaves the palette alone.
 */
#include "core/visuals/GlobalAccentResources.h"

#include "core/Color.h"
#include "core/visuals/ResourceDictionary.h"

#include <QApplication>
#include <QBrush>
#include <QPalette>

namespace qzo {

const QStringList& GlobalAccentResources::AccentColorKeys()
{
    static const QStringList keys{
        QStringLiteral("SystemAccentColor"),       QStringLiteral("SystemAccentColorLight1"),
        QStringLiteral("SystemAccentColorLight2"), QStringLiteral("SystemAccentColorLight3"),
        QStringLiteral("SystemAccentColorDark1"),  QStringLiteral("SystemAccentColorDark2"),
        QStringLiteral("SystemAccentColorDark3"),
    };
    return keys;
}

const QStringList& GlobalAccentResources::AccentBrushKeys()
{
    static const QStringList keys{
        QStringLiteral("ApplicationAccentBrush"),
        QStringLiteral("SystemControlHighlightAccentBrush"),
        QStringLiteral("SystemControlHighlightAltAccentBrush"),
        QStringLiteral("AccentFillColorDefaultBrush"),
        QStringLiteral("AccentFillColorSecondaryBrush"),
        QStringLiteral("AccentFillColorTertiaryBrush"),
        QStringLiteral("TextControlBorderBrushFocused"),
    };
    return keys;
}

void GlobalAccentResources::ApplyGlobalAccent(const Color& color)
{
    // Without a QApplication, for instance under a plain QCoreApplication, nothing is changed.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (application == nullptr)
        return;
    const QColor accent = color.ToQColor();
    // Every key gets the same colour; no lighter or darker shades are worked out for the Light and
    // Dark keys.
    for (const QString& key : AccentColorKeys())
        application->setProperty(key.toUtf8().constData(), QVariant::fromValue(accent));
    ResourceDictionary& resources = ResourceDictionary::Application();
    for (const QString& key : AccentBrushKeys()) {
        // Each brush is published twice under one key, in the dictionary and as an application
        // property, so the two must be kept in step.
        resources.SetBrush(key, accent);
        application->setProperty(key.toUtf8().constData(), QVariant::fromValue(QBrush(accent)));
    }
    QPalette palette = QApplication::palette();
    // Setting the palette tells every widget of the application; a page load re-applies the
    // accent, which mostly has not changed.
    const auto holds = [&](QPalette::ColorRole role) {
        // All three groups are compared because setColor without a group, as used below, writes
        // all three.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            if (palette.color(group, role) != accent)
                return false;
        return true;
    };
    if (holds(QPalette::Highlight) && holds(QPalette::Link))
        return;
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::Link, accent);
    QApplication::setPalette(palette);
}

} // namespace qzo
