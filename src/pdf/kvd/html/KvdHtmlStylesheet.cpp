/*
 * Appends a constant style element, line by line, to the head that the renderer builds. The class
 * names in it must match those the image and table writers put on their elements.
 */
#include "pdf/kvd/html/KvdHtmlStylesheet.h"

namespace qzo {

namespace {

// The sr-only rule clips captions and descriptions to one pixel instead of using "display: none",
// which would hide them from screen readers too. The media rule has to follow the plain main rule:
// both selectors weigh the same, so the later one wins on narrow screens.
const char* const StyleLines[] = {
    "  <style>",
    "    html { color-scheme: light; }",
    "    body { margin: 0; background: #ffffff; color: #111111; font-family: Arial, sans-serif; font-size: 1.125rem; line-height: 1.65; }",
    "    main { max-width: min(100%, 1180px); margin: 0 auto; padding: 2rem 1.25rem 4rem; }",
    "    article > h1 { max-width: 78ch; margin-left: auto; margin-right: auto; }",
    "    h1, h2, h3 { line-height: 1.25; margin: 1.4em 0 0.45em; }",
    "    h1 { font-size: 2rem; }",
    "    h2 { font-size: 1.45rem; }",
    "    h3 { font-size: 1.25rem; }",
    "    p { margin: 0 0 1em; }",
    "    a { color: #0645ad; text-decoration: underline; }",
    "    ul, ol { margin: 0 0 1em 1.5em; padding: 0; }",
    "    li { margin: 0 0 0.35em; }",
    "    table.pdf-table { width: 100%; border-collapse: collapse; margin: 1.25rem 0; font-size: 1rem; line-height: 1.45; }",
    "    table.pdf-table th, table.pdf-table td { border: 2px solid #767676; padding: 0.45rem 0.6rem; text-align: left; vertical-align: top; }",
    "    table.pdf-table thead th { background: #f0f0f0; color: #111111; font-weight: 700; }",
    "    figure.pdf-image { margin: 1.25rem 0; padding: 0; }",
    "    figure.pdf-image img { display: block; max-width: 100%; width: auto; height: auto; background: #ffffff; }",
    "    .sr-only { position: absolute; width: 1px; height: 1px; padding: 0; margin: -1px; overflow: hidden; clip: rect(0, 0, 0, 0); white-space: nowrap; border: 0; }",
    "    @media (max-width: 760px) {",
    "      main { max-width: 78ch; padding: 1.25rem 1rem 3rem; }",
    "    }",
    "  </style>",
};

} // namespace

void KvdHtmlStylesheet::AppendTo(QString& buffer) const
{
    for (const char* line : StyleLines) {
        // Latin-1 maps each byte to one character, so the lines must stay ASCII; a UTF-8 sequence
        // would come out as several wrong characters.
        buffer += QLatin1String(line);
        buffer += QStringLiteral("\r\n");
    }
}

} // namespace qzo
