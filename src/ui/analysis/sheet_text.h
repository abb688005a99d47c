#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

class QPainter;

namespace tarvo {

// A font of the design sheet, at a size in points of the page. The sheet is laid out in
// points; its text is set at ten times its size and drawn scaled down to a tenth, so that
// sizes between whole points exist (a font's pixel size is whole) and the advances measured
// for the layout are those the page shows, not rounded to whole pixels by hinting.
class SheetFont {
public:
    explicit SheetFont(double points, bool bold = false);

    double points() const { return points_; }
    bool bold() const { return font_.bold(); }
    // The advance of `text`, in points.
    double width(const QString& text) const;
    double ascent() const;
    // From one baseline to the next.
    double linespacing() const;

    // Draws `text` with its baseline starting at `baseline` (points), in the painter's pen.
    void draw(QPainter& painter, QPointF baseline, const QString& text) const;

private:
    double points_;
    QFont font_;  // ten times the size, in pixels
    QFontMetricsF metrics_;
};

// One column of a sheet table: its heading and which side its cells keep to.
struct SheetColumn {
    QString heading;
    bool alignRight = false;
};

// One row of a sheet table: a cell per column, drawn in `colour`.
struct SheetRow {
    QStringList cells;
    QColor colour = Qt::black;
};

// A table as the design sheet prints it: a bold heading row over a thin rule, then the rows,
// each column as wide as its widest text. A long table runs down several sets of columns side
// by side, each set with its own heading row; its rows fill the first set, then the next,
// the sets as even as they can be.
class SheetTable {
public:
    SheetTable() = default;
    // Columns whose headings are all empty make a table without a heading row.
    SheetTable(std::vector<SheetColumn> columns, std::vector<SheetRow> rows);

    int rowcount() const { return static_cast<int>(rows_.size()); }
    // The rows in each set when the table runs down `sets` sets (at least 1).
    int rowsperset(int sets) const;
    // The size of the table in `font` when it runs down `sets` sets, in points.
    QSizeF size(const SheetFont& font, int sets) const;
    // Draws the table with its top left corner at `topLeft` (points).
    void paint(QPainter& painter, QPointF topLeft, const SheetFont& font, int sets) const;

private:
    // The width of each column in `font`, in points, headings included.
    std::vector<double> columnwidths(const SheetFont& font) const;
    double setwidth(const std::vector<double>& widths, const SheetFont& font) const;
    bool hasheadings() const;

    std::vector<SheetColumn> columns_;
    std::vector<SheetRow> rows_;
    // The column widths measured for each font size: the layout asks for the same sizes
    // many times while it looks for the font and the sets that fit.
    mutable std::map<std::pair<double, bool>, std::vector<double>> widthsByFont_;
};

}  // namespace tarvo
