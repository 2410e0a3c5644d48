/*
 * Provides a read-only table in the system fixed-pitch font with hidden headers and 18 px rows,
 * allowing one selected row at a time. It starts with two heading rows and one column. setCellText
 * grows the table on demand and styles rows below FixedRows as grey, unselectable headings.
 * FillGridFromLines clears the data rows, splits each line at ',' or tab, drops lines whose key
 * field does not match, and writes the rest through setCellText. It then sizes the columns.
 * SelectGridRow scans for the last matching row. setMarkStarredCells swaps the item delegate
 * between plain painting and the starred-cell painting.
 */
#include "app/DataGrid.h"

#include <algorithm>

#include <QFontDatabase>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "app/AppText.h"
#include "support/Text.h"

namespace fm::app {

namespace {

// Paints a cell holding '*' yellow with blue text, the text inset 4 pixels from the left and 2
// from the top; every other cell is painted as usual.
class StarredCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A starred cell is filled yellow whatever its selection state, so a selected starred cell
    // does not show the selection colour.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.contains(QChar('*'))) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Saving and restoring the painter keeps this cell's pen and font from leaking into the
        // cells painted after it.
        painter->save();
        painter->fillRect(option.rect, QColor(Qt::yellow));
        painter->setPen(QColor(Qt::blue));
        painter->setFont(option.font);
        // For a cell rect of (0,18, 80×18), the text area becomes (4,20, 76×16).
        const QRect r = option.rect.adjusted(4, 2, 0, 0);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        painter->restore();
    }
};

} // namespace

DataGrid::DataGrid(const QString& objectName, QWidget* parent) : QTableWidget(parent) {
    setObjectName(objectName);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Setting both the default and the minimum section size keeps rows at 18 px.
    verticalHeader()->setDefaultSectionSize(RowHeight);
    verticalHeader()->setMinimumSectionSize(RowHeight);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setRowCount(FixedRows);
    setColumnCount(1);
}

void DataGrid::setMarkStarredCells(bool on) {
    markStarred_ = on;
    // Each call installs a freshly made delegate, parented to the grid.
    if (on)
        setItemDelegate(new StarredCellDelegate(this));
    else
        setItemDelegate(new QStyledItemDelegate(this));
}

QString DataGrid::cellText(int row, int column) const {
    const QTableWidgetItem* it = item(row, column);
    // Out-of-range cells and cells never written have no item, so both give an empty string.
    return it ? it->text() : QString();
}

void DataGrid::setCellText(int row, int column, const QString& text) {
    // Writing row 5 into a 3-row table raises the count to 6; columns grow the same way.
    if (row >= rowCount()) setRowCount(row + 1);
    if (column >= columnCount()) setColumnCount(column + 1);
    QTableWidgetItem* it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, column, it);
    }
    it->setText(text);
    // The two heading rows look like the fixed rows of a grid: grey and not selectable.
    if (row < FixedRows) {
        it->setBackground(palette().button());
        // With only ItemIsEnabled set, a heading cell can be neither selected nor edited.
        it->setFlags(Qt::ItemIsEnabled);
    } else {
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
}

void FillGridFromLines(DataGrid& grid, const std::vector<std::string>& lines, int firstField, int firstRow,
                       int keyField, const std::string& keyText) {
    // With no lines, even the rows from firstRow on keep their old items.
    if (lines.empty()) return;
    if (firstRow < 0) firstRow = 0;
    if (firstField < 0) firstField = 0;
    // takeItem hands ownership back, so the items are deleted here. Rows above firstRow keep
    // theirs.
    for (int r = firstRow; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c) delete grid.takeItem(r, c);
    // With firstRow 2 and 10 lines this gives 10 rows; setCellText adds rows 10 and 11 when they
    // are written.
    grid.setRowCount(std::max(static_cast<int>(lines.size()), firstRow));

    const std::string key = trim(keyText);
    std::vector<std::string> pieces;
    std::vector<int> designed; // 9 pixels per character of the first line's pieces
    int row = firstRow;
    bool first = true;
    for (const std::string& line : lines) {
        SplitAtDelimiters(line, ",\t", pieces);
        if (first) {
            first = false;
            // The first line can only widen the table, never narrow it. It is measured even when
            // the key filter then skips it.
            if (static_cast<int>(pieces.size()) > grid.columnCount())
                grid.setColumnCount(static_cast<int>(pieces.size()));
            // Widths are indexed by piece position in the first line, so "Nr" gives 18 px for
            // index 0.
            for (const std::string& piece : pieces) designed.push_back(9 * static_cast<int>(piece.size()));
        }
        if (keyField >= 0) {
            // A line with too few pieces compares an empty string, so it is kept only when the
            // trimmed key is empty.
            const std::string piece = keyField < static_cast<int>(pieces.size()) ? trim(pieces[keyField]) : std::string();
            if (piece != key) continue;
        }
        // Piece p lands in column p − firstField. When firstField is past the last piece, nothing
        // is written for that line.
        for (size_t p = static_cast<size_t>(firstField), c = 0; p < pieces.size(); ++p, ++c)
            grid.setCellText(row, static_cast<int>(c), fromCp1252(pieces[p]));
        // The row advances for every kept line, even one that wrote no cell.
        ++row;
    }
    // Columns are as wide as the first line's pieces, and never narrower than their texts: a
    // value is not cut to a short title ("Nr", "Vx").
    for (int c = 0; c < grid.columnCount(); ++c) {
        // A column that needs 40 px for its contents but was designed at 18 px stays at 40 px.
        grid.resizeColumnToContents(c);
        if (c < static_cast<int>(designed.size()))
            grid.setColumnWidth(c, std::max(grid.columnWidth(c), designed[static_cast<size_t>(c)]));
    }
}

int SelectGridRow(DataGrid& grid, int column, const QString& text) {
    int found = -1;
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.cellText(r, column) == text) found = r;
    if (found >= 0) grid.selectRow(found);
    return found;
}

} // namespace fm::app
