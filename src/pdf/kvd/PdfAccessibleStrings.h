#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace qzo {

// The texts a converted document carries for screen readers that the PDF itself does not contain:
// page labels, image labels and alternative texts, table captions, descriptions and cell labels.
// Only the page label follows the conversion language; the other templates are fixed English texts.
class PdfAccessibleStrings
{
public:
    using TranslationTable = QHash<QString, QString>;
    // The whole UI-text table of a language id (the application's LanguageUtilities).
    using TranslationsProvider = std::function<TranslationTable(const QString& languageId)>;

    static inline const QString PageLabelKey = QStringLiteral("LexoraPdfPageLabel");

    PdfAccessibleStrings(QString pageLabel, QString imageLabel, QString tableCaptionPrefix,
                         QString tableCaptionWithoutHeaders, QString tableDescription, QString headerCellLabel,
                         QString bodyCellLabelWithoutHeaders, QString bodyCellLabelWithHeaders);

    static PdfAccessibleStrings ForLanguage(const QString& languageId, const TranslationsProvider& translationsForLanguage);
    // The page label is the table's "LexoraPdfPageLabel" when the key is present (even when empty),
    // else "Page {0}".
    static PdfAccessibleStrings ForTranslations(const TranslationTable& translations);

    QString PageLabel(int pageNumber) const;
    QString ImageLabel(int pageNumber, int imageNumber) const;
    QString TableCaption(const QStringList& headerTexts) const;
    QString TableDescription(int rowCount, int columnCount) const;
    QString TableHeaderCellLabel(const QString& cellText, int columnIndex) const;
    QString TableBodyCellLabel(const QString& cellText, int rowIndex, int columnIndex,
                               const QStringList& headerTexts) const;

private:
    // Composite formatting ("{0}", "{1,-5}", "{{" and "}}"); a malformed template is returned unchanged.
    static QString Format(const QString& pattern, const QStringList& arguments);

    QString m_pageLabel;
    QString m_imageLabel;
    QString m_tableCaptionPrefix;
    QString m_tableCaptionWithoutHeaders;
    QString m_tableDescription;
    QString m_headerCellLabel;
    QString m_bodyCellLabelWithoutHeaders;
    QString m_bodyCellLabelWithHeaders;
};

} // namespace qzo
