#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

namespace qzo {

// A small element tree that KvdXmlTextWriter turns into text: attributes in the order they were
// set, and children that are text nodes or elements.
class KvdXmlElement
{
public:
    struct Child
    {
        QString Text;                          // used when Element is empty
        std::shared_ptr<KvdXmlElement> Element;
    };

    explicit KvdXmlElement(QString name) : m_name(std::move(name)) {}

    void SetAttribute(const QString& name, const QString& value) { m_attributes.append({name, value}); }
    // Even an empty text counts as content: the element then gets a start and an end tag.
    void AddText(const QString& text) { m_children.push_back({text, nullptr}); }
    void AddElement(KvdXmlElement element)
    {
        m_children.push_back({QString(), std::make_shared<KvdXmlElement>(std::move(element))});
    }

    const QString& Name() const { return m_name; }
    const QList<QPair<QString, QString>>& Attributes() const { return m_attributes; }
    const std::vector<Child>& Children() const { return m_children; }

private:
    QString m_name;
    QList<QPair<QString, QString>> m_attributes;
    std::vector<Child> m_children;
};

} // namespace qzo
