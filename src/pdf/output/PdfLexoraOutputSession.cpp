/*
 * Writes the XML and HTML of one conversion page by page and corrects the heading levels at the
 * end. The constructor opens both save files and writes their starts, AddPage appends a page and
 * notes where its heading digits lie, and Finish overwrites those digits and commits. The image
 * maps and the list of heading slots grow over the whole session. Calls must run in document
 * order, with Finish last and at most once successful.
 */
#include "pdf/output/PdfLexoraOutputSession.h"

#include "pdf/kvd/KvdHeadingBlock.h"
#include "pdf/kvd/KvdImageSourceMap.h"
#include "pdf/kvd/KvdXmlSerializer.h"
#include "pdf/kvd/html/KvdHtmlElementNameResolver.h"
#include "pdf/kvd/html/KvdHtmlRenderer.h"
#include "pdf/output/PdfKvdImageAssetWriter.h"
#include "pdf/output/PdfLexoraOutputError.h"
#include "pdf/output/PdfLexoraOutputWriter.h"

#include <QSaveFile>

#include <stdexcept>

namespace qzo {
namespace {

const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");
// Text and attribute values are escaped in both files, so these open only the writers' own tags.
const QByteArray XmlHeadingLevel = QByteArrayLiteral("<heading level=\"");
const QByteArray HtmlHeadingId = QByteArrayLiteral(" id=\"lexora-heading-");
const QByteArray HtmlEndTag = QByteArrayLiteral("</h");

std::unique_ptr<QSaveFile> OpenSaveFile(const QString& path)
{
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        throw PdfLexoraOutputError(QStringLiteral("Could not write %1: %2").arg(path, file->errorString()));
    return file;
}

void Write(QSaveFile& file, const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size())
        throw PdfLexoraOutputError(QStringLiteral("Could not write %1: %2").arg(file.fileName(), file.errorString()));
}

// Replaces a single byte in place, which leaves all later positions valid. It also moves the write
// position, so nothing may be appended afterwards.
void WriteAt(QSaveFile& file, qint64 position, char digit)
{
    if (!file.seek(position) || !file.putChar(digit))
        throw PdfLexoraOutputError(QStringLiteral("Could not write %1: %2").arg(file.fileName(), file.errorString()));
}

bool IsDigitAt(const QByteArray& bytes, qsizetype at, int level)
{
    return at >= 0 && at < bytes.size() && bytes.at(at) == char('0' + level);
}

// Drops the first letter of the element name and reads the rest as a number: "h2" gives 2.
int HtmlLevel(int level)
{
    // The HTML page has no heading below h2: its only h1 is the document's title.
    return KvdHtmlElementNameResolver::ResolveHeading(level).mid(1).toInt();
}

} // namespace

PdfLexoraOutputSession::PdfLexoraOutputSession(QString htmlPath, const KvdDocument& document,
                                               std::shared_ptr<const KvdXmlSerializer> serializer,
                                               std::shared_ptr<const PdfKvdImageAssetWriter> imageAssetWriter,
                                               std::shared_ptr<KvdHtmlRenderer> renderer,
                                               std::unique_lock<std::mutex> renderLock)
    : m_htmlPath(std::move(htmlPath))
    , m_serializer(std::move(serializer))
    , m_imageAssetWriter(std::move(imageAssetWriter))
    , m_renderer(std::move(renderer))
    , m_renderLock(std::move(renderLock))
{
    // If a step here throws, the destructor does not run, but the members are still destroyed: the
    // save files are dropped uncommitted and the lock is released.
    m_xml = OpenSaveFile(PdfLexoraOutputWriter::BuildKvdPath(m_htmlPath));
    m_html = OpenSaveFile(m_htmlPath);
    Write(*m_xml, ByteOrderMark + m_serializer->SerializeStart(document).toUtf8());
    Write(*m_html, ByteOrderMark + m_renderer->RenderStart(document).toUtf8());
}

PdfLexoraOutputSession::~PdfLexoraOutputSession()
{
    if (m_finished)
        return;
    // Uncommitted save files leave nothing behind; the images written go with their folder.
    m_xml.reset();
    m_html.reset();
    PdfLexoraOutputWriter::RemoveOutput(m_htmlPath);
}

void PdfLexoraOutputSession::AddPage(const PdfLexoraPageContent& page, const KvdPage& kvdPage)
{
    if (m_finished)
        throw std::logic_error("PdfLexoraOutputSession::AddPage after Finish");
    // The images come first because rendering the page needs their addresses.
    m_imageAssetWriter->WritePageImages(page, m_htmlPath, m_imageSources, m_writtenImages);
    const QByteArray xml = m_serializer->SerializePage(kvdPage).toUtf8();
    const QByteArray html = m_renderer->RenderPage(kvdPage, KvdImageSourceMap(m_imageSources)).toUtf8();
    // Must run before the two writes, since it takes the current file positions as the start of
    // this page's bytes.
    FindHeadingSlots(kvdPage, xml, html);
    Write(*m_xml, xml);
    Write(*m_html, html);
}

// Pairs the page's heading blocks with the heading tags in the written text purely by order, so
// both writers must emit headings in block order. Offsets count UTF-8 bytes: with the page
// starting at byte 1000 and the XML tag found at 40, the 16-byte tag text puts the digit at 56,
// stored as 1056.
void PdfLexoraOutputSession::FindHeadingSlots(const KvdPage& page, const QByteArray& xml, const QByteArray& html)
{
    const qint64 xmlStart = m_xml->pos();
    const qint64 htmlStart = m_html->pos();
    qsizetype xmlFrom = 0;
    qsizetype htmlFrom = 0;
    for (const auto& block : page.Blocks) {
        if (!block || block->BlockKind() != KvdBlockKind::Heading)
            continue;
        const int level = static_cast<const KvdHeadingBlock*>(block.get())->Level;
        const int htmlLevel = HtmlLevel(level);
        HeadingSlot slot;
        slot.WrittenLevel = level;
        const qsizetype xmlTag = xml.indexOf(XmlHeadingLevel, xmlFrom);
        const qsizetype xmlDigit = xmlTag < 0 ? -1 : xmlTag + XmlHeadingLevel.size();
        qsizetype open = html.indexOf(HtmlHeadingId, htmlFrom);
        // In `<h2 id=...` the match begins at the space, so the digit is one byte before it, "h"
        // two and "<" three. The id must therefore directly follow the element name; an offset
        // below 3 also covers "not found".
        if (open < 3 || html.at(open - 3) != '<' || html.at(open - 2) != 'h')
            open = -1;
        const qsizetype openDigit = open < 0 ? -1 : open - 1;
        const qsizetype close = open < 0 ? -1 : html.indexOf(HtmlEndTag, open);
        const qsizetype closeDigit = close < 0 ? -1 : close + HtmlEndTag.size();
        // Fails before the page's text is written, so a change in either writer's markup shows up
        // here and not as a digit set over other text in Finish.
        if (!IsDigitAt(xml, xmlDigit, level) || !(xmlDigit + 1 < xml.size() && xml.at(xmlDigit + 1) == '"')
            || !IsDigitAt(html, openDigit, htmlLevel) || !IsDigitAt(html, closeDigit, htmlLevel))
            throw std::logic_error("A heading's level was not found where it was written.");
        slot.XmlLevel = xmlStart + xmlDigit;
        slot.HtmlOpenLevel = htmlStart + openDigit;
        slot.HtmlCloseLevel = htmlStart + closeDigit;
        m_headings.push_back(slot);
        // The next search starts behind this heading's tags, so no tag is matched twice.
        xmlFrom = xmlDigit;
        htmlFrom = closeDigit;
    }
}

QString PdfLexoraOutputSession::Finish(const std::vector<int>& headingLevels)
{
    if (m_finished)
        throw std::logic_error("PdfLexoraOutputSession::Finish called twice");
    if (headingLevels.size() != m_headings.size())
        throw std::invalid_argument("headingLevels");
    // The endings are appended before any digit is changed, because WriteAt moves the write
    // position.
    Write(*m_xml, m_serializer->SerializeEnd().toUtf8());
    Write(*m_html, m_renderer->RenderEnd().toUtf8());
    for (std::size_t i = 0; i < m_headings.size(); ++i) {
        const HeadingSlot& slot = m_headings[i];
        const int level = headingLevels[i];
        // The range keeps the level to one digit. After a throw here the endings are already in
        // the files, so the session can only be destroyed, which discards them.
        if (level < 1 || level > 6)
            throw std::invalid_argument("headingLevels");
        if (level == slot.WrittenLevel)
            continue;
        WriteAt(*m_xml, slot.XmlLevel, char('0' + level));
        const char htmlDigit = char('0' + HtmlLevel(level));
        WriteAt(*m_html, slot.HtmlOpenLevel, htmlDigit);
        WriteAt(*m_html, slot.HtmlCloseLevel, htmlDigit);
    }
    // The XML file is committed first. Should the HTML commit then fail, m_finished is still false
    // and the destructor removes the XML file again.
    if (!m_xml->commit())
        throw PdfLexoraOutputError(QStringLiteral("Could not write %1: %2").arg(m_xml->fileName(), m_xml->errorString()));
    if (!m_html->commit())
        throw PdfLexoraOutputError(QStringLiteral("Could not write %1: %2").arg(m_html->fileName(), m_html->errorString()));
    m_finished = true;
    // Assigning an empty lock releases the mutex at once, so another conversion can use the
    // renderer while this object still exists.
    m_renderLock = {};
    return m_htmlPath;
}

} // namespace qzo
