#pragma once

#include "core/visuals/BrushResource.h"

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

namespace qzo {

// Named brushes attached to a widget (or to the application). A widget finds a brush by key in
// its own dictionary, then in those of its parents, then in the application's, so a panel's
// palette applies to everything inside it. Dictionaries and brushes live as long as their owner.
class ResourceDictionary : public QObject
{
    Q_OBJECT

public:
    // The dictionary of the owner, or null when it has none.
    static ResourceDictionary* Of(const QObject* owner);
    // The dictionary of the owner, created when missing.
    static ResourceDictionary& Ensure(QObject* owner);
    // The application-wide dictionary (needs the application object).
    static ResourceDictionary& Application();

    // The nearest brush under the key: the widget, its parents, then the application.
    static BrushResource* FindBrush(const QWidget* widget, const QString& key);

    BrushResource* Brush(const QString& key) const { return m_brushes.value(key); }
    // Recolours the brush under the key in place, or stores a new one; returns it.
    BrushResource* SetBrush(const QString& key, const QColor& color);
    QStringList Keys() const { return m_order; }

private:
    explicit ResourceDictionary(QObject* owner);

    QHash<QString, BrushResource*> m_brushes;
    QStringList m_order;  // keys in the order they were first stored
};

} // namespace qzo
