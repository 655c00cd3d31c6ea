#pragma once

#include "pdf/kvd/KvdPage.h"

#include <QList>
#include <QString>

namespace qzo {

// The intermediate document of one converted PDF: the single input of the XML and HTML writers.
struct KvdDocument
{
    KvdDocument() = default;
    KvdDocument(QString title, QString language, QList<KvdPage> pages)
        : Title(std::move(title)), Language(std::move(language)), Pages(std::move(pages))
    {
    }

    QString Title;
    QString Language; // normalised language code such as "en"
    QList<KvdPage> Pages;
};

} // namespace qzo
