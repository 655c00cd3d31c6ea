/*
 * Keeps the lines, images and rulings of pages as blocks of bytes in a temporary file, or in
 * memory when none can be opened, and gives them back in the order they were put. The blocks lie
 * back to back without separators, so the queue of page sizes is the only record of where each
 * ends. Every put must come before the first take, because the device has one position for writing
 * and reading. Encode and Decode work on their arguments alone and must agree field by field, as
 * the stream carries no names.
 */
#include "pdf/extraction/PdfLexoraPageSpool.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QHash>
#include <QTemporaryFile>

#include <stdexcept>
#include <string>

namespace qzo {
namespace {

// Set on both the writing and the reading stream: the version decides how values are laid out, so
// the two sides must not differ.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;

std::unique_ptr<QIODevice> OpenTemporaryFile()
{
    // QTemporaryFile replaces the X's with a unique part and removes the file when the object is
    // destroyed. A null result sends the constructor to its memory buffer.
    auto file = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("qzo-pages-XXXXXX")));
    if (!file->open())
        return nullptr;
    return file;
}

void WriteWord(QDataStream& out, const PdfLexoraWord& word)
{
    // ReadWord takes these fields in this same order; a field added here must be added there at
    // the same place.
    out << word.Text << word.FontName << word.Left << word.Right << word.Top << word.Bottom << word.PointSize
        << word.BaselineY << word.SourceIndex << word.IsBold;
}

// Words of one page mostly share a few font names: one string per name.
PdfLexoraWord ReadWord(QDataStream& in, QHash<QString, QString>& fontNames)
{
    PdfLexoraWord word;
    QString fontName;
    in >> word.Text >> fontName >> word.Left >> word.Right >> word.Top >> word.Bottom >> word.PointSize
        >> word.BaselineY >> word.SourceIndex >> word.IsBold;
    auto known = fontNames.constFind(fontName);
    if (known == fontNames.cend())
        known = fontNames.insert(fontName, fontName);
    // QString shares its buffer between copies, so assigning the table's string lets the one just
    // read from the stream be freed.
    word.FontName = *known;
    return word;
}

void WriteLine(QDataStream& out, const PdfLexoraTextLine& line)
{
    out << line.Text() << line.HasPosition();
    // A line without a position is stored as text and flag alone. ReadLine stops at the same
    // point, or it would take the next line's bytes for words.
    if (!line.HasPosition())
        return;
    out << quint32(line.Words().size());
    for (const PdfLexoraWord& word : line.Words())
        WriteWord(out, word);
    // These measures are stored rather than worked out again from the words, so the line comes
    // back with the values it had.
    out << line.Left() << line.Top() << line.Bottom() << line.Height() << line.FontSize() << line.WordCount()
        << line.IsBold();
}

PdfLexoraTextLinePtr ReadLine(QDataStream& in, QHash<QString, QString>& fontNames)
{
    QString text;
    bool hasPosition = false;
    in >> text >> hasPosition;
    if (!hasPosition)
        return PdfLexoraTextLine::FromText(text);
    quint32 wordCount = 0;
    in >> wordCount;
    std::vector<PdfLexoraWord> words;
    // A failed read ends the loop, so a wrong count cannot keep it running past the end of the
    // data. Decode checks the status afterwards and throws.
    for (quint32 i = 0; i < wordCount && in.status() == QDataStream::Ok; ++i)
        words.push_back(ReadWord(in, fontNames));
    double left = 0, top = 0, bottom = 0, height = 0, fontSize = 0;
    qint32 countedWords = 0;
    bool isBold = false;
    in >> left >> top >> bottom >> height >> fontSize >> countedWords >> isBold;
    return PdfLexoraTextLine::WithHeight(text, std::move(words), left, top, bottom, height, fontSize, countedWords,
                                         isBold);
}

void WriteImage(QDataStream& out, const PdfLexoraImage& image)
{
    out << image.MimeType << image.FileExtension << image.Data << image.Left << image.Right << image.Top
        << image.Bottom << image.Number << image.HasPosition;
}

PdfLexoraImage ReadImage(QDataStream& in)
{
    PdfLexoraImage image;
    in >> image.MimeType >> image.FileExtension >> image.Data >> image.Left >> image.Right >> image.Top
        >> image.Bottom >> image.Number >> image.HasPosition;
    return image;
}

void WriteRulings(QDataStream& out, const PdfLexoraPageSpool::Rulings& rulings)
{
    // The flag keeps missing rulings apart from an empty list: the first is read back as nullopt,
    // the second as a vector without elements.
    out << rulings.has_value();
    if (!rulings)
        return;
    out << quint32(rulings->size());
    for (const PdfLexoraTableRuling& ruling : *rulings)
        out << ruling.X1 << ruling.X2 << ruling.Y1 << ruling.Y2 << ruling.IsBandEdge;
}

PdfLexoraPageSpool::Rulings ReadRulings(QDataStream& in)
{
    bool read = false;
    in >> read;
    if (!read)
        return std::nullopt;
    quint32 count = 0;
    in >> count;
    std::vector<PdfLexoraTableRuling> rulings;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        PdfLexoraTableRuling ruling;
        in >> ruling.X1 >> ruling.X2 >> ruling.Y1 >> ruling.Y2 >> ruling.IsBandEdge;
        rulings.push_back(ruling);
    }
    return rulings;
}

} // namespace

PdfLexoraPageSpool::PdfLexoraPageSpool()
    : m_device(OpenTemporaryFile())
{
    // The buffer is a QIODevice like the file, so putting and taking pages work the same way on
    // either.
    if (!m_device) {
        m_device = std::make_unique<QBuffer>();
        m_device->open(QIODevice::ReadWrite);
    }
}

PdfLexoraPageSpool::~PdfLexoraPageSpool() = default;

QByteArray PdfLexoraPageSpool::Encode(const PdfLexoraTextLineList& lines, const std::vector<PdfLexoraImage>& images,
                                      const Rulings& rulings)
{
    QByteArray page;
    QDataStream out(&page, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << quint32(lines.size());
    for (const PdfLexoraTextLinePtr& line : lines)
        WriteLine(out, *line);
    out << quint32(images.size());
    for (const PdfLexoraImage& image : images)
        WriteImage(out, image);
    WriteRulings(out, rulings);
    if (out.status() != QDataStream::Ok)
        throw std::runtime_error("The pages read could not be stored: " + out.device()->errorString().toStdString());
    return page;
}

void PdfLexoraPageSpool::Decode(const QByteArray& page, PdfLexoraTextLineList& lines,
                                std::vector<PdfLexoraImage>& images, Rulings* rulings)
{
    lines.clear();
    images.clear();
    QDataStream in(page);
    in.setVersion(StreamVersion);
    // The table lives for one call, so font names are shared among the words of a page but not
    // between pages.
    QHash<QString, QString> fontNames;
    quint32 lineCount = 0;
    in >> lineCount;
    for (quint32 i = 0; i < lineCount && in.status() == QDataStream::Ok; ++i)
        lines.push_back(ReadLine(in, fontNames));
    quint32 imageCount = 0;
    in >> imageCount;
    for (quint32 i = 0; i < imageCount && in.status() == QDataStream::Ok; ++i)
        images.push_back(ReadImage(in));
    // The rulings are read even when the caller does not want them, because the end-of-data test
    // below holds only once the whole block is consumed.
    Rulings read = ReadRulings(in);
    if (in.status() != QDataStream::Ok)
        throw std::runtime_error("The pages read could not be read back: " + in.device()->errorString().toStdString());
    // Bytes left over mean that the block and the fields read from it disagree, even though each
    // single read succeeded.
    if (!in.atEnd())
        throw std::runtime_error("The pages read could not be read back: a page's data is damaged");
    // Assigned only after both checks, so an error leaves the caller's rulings untouched, while
    // lines and images may already hold part of the page.
    if (rulings)
        *rulings = std::move(read);
}

void PdfLexoraPageSpool::Put(const PdfLexoraTextLineList& lines, const std::vector<PdfLexoraImage>& images)
{
    PutEncoded(Encode(lines, images));
}

void PdfLexoraPageSpool::PutEncoded(const QByteArray& page)
{
    // Once reading has begun the device stands at the next page to take, and a write there would
    // overwrite pages not yet taken.
    if (m_reading)
        throw std::logic_error("PdfLexoraPageSpool::Put after Take");
    if (m_device->write(page) != page.size())
        throw std::runtime_error("The pages read could not be stored: " + m_device->errorString().toStdString());
    // Recorded only after the whole block is written, so the queue lists complete pages only.
    m_pageSizes.push_back(page.size());
}

void PdfLexoraPageSpool::Take(PdfLexoraTextLineList& lines, std::vector<PdfLexoraImage>& images)
{
    Decode(TakeEncoded(), lines, images);
}

QByteArray PdfLexoraPageSpool::TakeEncoded()
{
    // The first take moves the device from the end of the last page written back to the start;
    // later takes go on from where the previous one stopped.
    if (!m_reading) {
        m_reading = true;
        if (!m_device->seek(0))
            throw std::runtime_error("The pages read could not be read back: " + m_device->errorString().toStdString());
    }
    if (m_pageSizes.empty())
        throw std::logic_error("PdfLexoraPageSpool::Take without a page left");
    // With pages of 500 and 300 bytes, the first take reads bytes 0 to 499 and the second bytes
    // 500 to 799.
    const qsizetype size = m_pageSizes.front();
    m_pageSizes.pop_front();
    QByteArray page = m_device->read(size);
    if (page.size() != size)
        throw std::runtime_error("The pages read could not be read back: " + m_device->errorString().toStdString());
    return page;
}

} // namespace qzo
