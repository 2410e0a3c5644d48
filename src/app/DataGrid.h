#pragma once
// The string grids of the main window: two fixed (heading) rows, no fixed columns, row height 18,
// a fixed-pitch font, and the helpers that fill them from the core's text lines.
#include <QTableWidget>
#include <string>
#include <vector>

namespace fm::app {

class DataGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int FixedRows = 2;
    static constexpr int RowHeight = 18;

    explicit DataGrid(const QString& objectName, QWidget* parent = nullptr);

    // Cells whose text holds a '*' are painted yellow with blue text (the verticals grid marks
    // values that carry a warning that way).
    void setMarkStarredCells(bool on);
    bool marksStarredCells() const { return markStarred_; }

    // Text of a cell; empty for a cell never written.
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);

private:
    bool markStarred_ = false;
};

// Fills grid from lines (Windows-1252 texts, fields separated by ',' or tab): with no lines nothing
// changes; otherwise every row from firstRow on is cleared, the row count becomes the number of
// lines (more when the written rows need it), the first line sets the column widths (9 pixels per
// character of each piece, widened to the column's texts), and each line whose piece keyField (trimmed) equals keyText (trimmed),
// or every line when keyField is -1, is written from piece firstField on into the next row from
// firstRow on, starting at column 0.
void FillGridFromLines(DataGrid& grid, const std::vector<std::string>& lines, int firstField, int firstRow,
                       int keyField, const std::string& keyText);

// Selects the row whose cell in column equals text; with several such rows the last one.
// Returns the row selected, or -1 when none matched (the selection then stays as it was).
int SelectGridRow(DataGrid& grid, int column, const QString& text);

} // namespace fm::app
