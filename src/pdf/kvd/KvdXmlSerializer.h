#pragma once

#include "pdf/kvd/KvdDocument.h"
#include "pdf/kvd/KvdInlineRun.h"
#include "pdf/kvd/KvdXmlElement.h"

#include <QString>

namespace qzo {

class KvdBlock;
class KvdListBlock;
class KvdTableBlock;
struct KvdBlockLayout;
struct KvdTableCell;
struct KvdTableRow;

// Writes a KvdDocument as the text of its ".kvd" XML file: every block with its layout box, every
// link with its target and accessible name, every table cell with its spans, scope and label.
class KvdXmlSerializer
{
public:
    // Throws std::runtime_error "Unsupported KVD block type." for a block of an unknown type
    // (or a missing block); nothing is returned then.
    QString Serialize(const KvdDocument& documentInstance) const;
    // The same text in parts, for a document written page by page: the start (declaration, root
    // and title), each page, the end. SerializeStart ignores the document's pages.
    QString SerializeStart(const KvdDocument& document) const;
    QString SerializePage(const KvdPage& page) const;
    QString SerializeEnd() const;

private:
    static KvdXmlElement CreateRoot(const KvdDocument& document);
    static KvdXmlElement CreatePageElement(const KvdPage& page);
    static KvdXmlElement CreateBlockElement(const KvdBlock* block);
    static KvdXmlElement CreateListElement(const KvdListBlock& list);
    static KvdXmlElement CreateTableElement(const KvdTableBlock& table);
    static KvdXmlElement CreateTableRowElement(const KvdTableRow& row);
    static KvdXmlElement CreateTableCellElement(const KvdTableCell& cell);
    static void AddLayoutAttributes(KvdXmlElement& element, const KvdBlockLayout* layout);
    static QString FormatNumber(double value);
    static QString SerializeHeaderScope(KvdTableHeaderScope scope);
    static void CreateInlineContent(KvdXmlElement& element, const KvdInlineRunList& runs);
};

} // namespace qzo
