#pragma once

#include <vector>

// Table lookups are linear in table order and take the first match.
namespace TableLookup
{

template <typename Row, typename Match> const Row* First(const std::vector<Row>& rows, Match match)
{
    for (const Row& row : rows)
    {
        if (match(row))
        {
            return &row;
        }
    }
    return nullptr;
}

template <typename Row, typename Match> Row* First(std::vector<Row>& rows, Match match)
{
    for (Row& row : rows)
    {
        if (match(row))
        {
            return &row;
        }
    }
    return nullptr;
}

template <typename Row, typename Match> int IndexOf(const std::vector<Row>& rows, Match match)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        if (match(rows[i]))
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The row at a position, or none past either end.
template <typename Row> const Row* At(const std::vector<Row>& rows, int idx)
{
    if (idx < 0 || idx >= static_cast<int>(rows.size()))
    {
        return nullptr;
    }
    return &rows[static_cast<std::size_t>(idx)];
}

} // namespace TableLookup
