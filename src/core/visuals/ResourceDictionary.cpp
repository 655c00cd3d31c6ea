/*
 * Attaches brush dictionaries to Qt objects and resolves a brush key from a widget outwards. No
 * registry is kept: a dictionary is a direct child of its owner, recognised by object name, so
 * Ensure finds the existing one before it creates another. A stored key keeps its brush object,
 * and later writes change only the colour, so a pointer from an earlier lookup sees them.
 */
#include "core/visuals/ResourceDictionary.h"

#include <QCoreApplication>
#include <QWidget>

namespace qzo {

namespace {

const char* const DictionaryObjectName = "qzo_resource_dictionary";

} // namespace

ResourceDictionary::ResourceDictionary(QObject* owner) : QObject(owner)
{
    setObjectName(QString::fromLatin1(DictionaryObjectName));
}

ResourceDictionary* ResourceDictionary::Of(const QObject* owner)
{
    if (!owner)
        return nullptr;
    // A recursive search could return the dictionary of a nested child widget as if it belonged to
    // this owner.
    return owner->findChild<ResourceDictionary*>(QString::fromLatin1(DictionaryObjectName), Qt::FindDirectChildrenOnly);
}

ResourceDictionary& ResourceDictionary::Ensure(QObject* owner)
{
    if (ResourceDictionary* existing = Of(owner))
        return *existing;
    return *new ResourceDictionary(owner);
}

ResourceDictionary& ResourceDictionary::Application()
{
    return Ensure(QCoreApplication::instance());
}

BrushResource* ResourceDictionary::FindBrush(const QWidget* widget, const QString& key)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const ResourceDictionary* dictionary = Of(w)) {
            if (BrushResource* brush = dictionary->Brush(key))
                return brush;
        }
    }
    if (const ResourceDictionary* application = Of(QCoreApplication::instance()))
        return application->Brush(key);
    return nullptr;
}

BrushResource* ResourceDictionary::SetBrush(const QString& key, const QColor& color)
{
    if (BrushResource* existing = m_brushes.value(key)) {
        existing->SetColor(color);
        return existing;
    }
    auto* brush = new BrushResource(color, this);
    m_brushes.insert(key, brush);
    m_order.append(key);
    return brush;
}

} // namespace qzo
