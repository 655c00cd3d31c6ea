#pragma once

namespace qzo {

// What kind of block a KvdBlock is; fixed by its concrete type.
enum class KvdBlockKind
{
    Heading = 0,
    Paragraph = 1,
    List = 2,
    Image = 3,
    Table = 4,
};

enum class KvdListKind
{
    Ordered = 0,   // numbers, letters, roman numerals
    Unordered = 1, // bullets, dashes, check boxes, lists without markers
};

// Any value outside these behaves as None in the writers.
enum class KvdTableHeaderScope
{
    None = 0,
    Column = 1,
    ColumnGroup = 2,
    Row = 3,
    RowGroup = 4,
};

enum class KvdInlineRunKind
{
    Text = 0,
    Link = 1,
};

} // namespace qzo
