#include "ui/analysis/sheet_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/common/design_font.h"

namespace tarvo {
namespace {

constexpr double kTextScale = 10;  // the font's pixels per point of the page
// Gaps in ems of the table's font: between the columns of a set, between two sets, and
// between the heading row's rule and the text above and below it.
constexpr double kColumnGapEms = 1.1;
constexpr double kSetGapEms = 2.6;
constexpr double kRuleGapEms = 0.25;

}  // namespace

namespace {

// The metrics of the layout must be those of the page: no hinting, no kerning that a
// device could apply differently.
QFont unhinted(QFont font) {
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

}  // namespace

SheetFont::SheetFont(double points, bool bold)
    : points_(points),
      font_(unhinted(designfont(static_cast<int>(std::lround(points * kTextScale)), bold))),
      metrics_(font_) {}

double SheetFont::width(const QString& text) const { return metrics_.horizontalAdvance(text) / kTextScale; }

double SheetFont::ascent() const { return metrics_.ascent() / kTextScale; }

double SheetFont::linespacing() const { return metrics_.lineSpacing() / kTextScale; }

void SheetFont::draw(QPainter& painter, QPointF baseline, const QString& text) const {
    painter.save();
    painter.translate(baseline);
    painter.scale(1 / kTextScale, 1 / kTextScale);
    painter.setFont(font_);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

SheetTable::SheetTable(std::vector<SheetColumn> columns, std::vector<SheetRow> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

bool SheetTable::hasheadings() const {
    for (const SheetColumn& column : columns_) {
        if (!column.heading.isEmpty()) return true;
    }
    return false;
}

int SheetTable::rowsperset(int sets) const {
    const int count = std::max(1, sets);
    return (rowcount() + count - 1) / count;
}

std::vector<double> SheetTable::columnwidths(const SheetFont& font) const {
    const std::pair<double, bool> key(font.points(), font.bold());
    const auto known = widthsByFont_.find(key);
    if (known != widthsByFont_.end()) return known->second;
    const SheetFont headingFont(font.points(), true);
    std::vector<double> widths;
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        double width = headingFont.width(columns_[column].heading);
        for (const SheetRow& row : rows_) {
            if (static_cast<qsizetype>(column) < row.cells.size()) {
                width = std::max(width, font.width(row.cells[static_cast<qsizetype>(column)]));
            }
        }
        widths.push_back(width);
    }
    widthsByFont_[key] = widths;
    return widths;
}

double SheetTable::setwidth(const std::vector<double>& widths, const SheetFont& font) const {
    double width = 0;
    for (double column : widths) width += column;
    if (widths.size() > 1) width += static_cast<double>(widths.size() - 1) * kColumnGapEms * font.points();
    return width;
}

QSizeF SheetTable::size(const SheetFont& font, int sets) const {
    const int count = std::max(1, sets);
    const double width =
        count * setwidth(columnwidths(font), font) + (count - 1) * kSetGapEms * font.points();
    const double headingHeight = hasheadings() ? font.linespacing() + 2 * kRuleGapEms * font.points() : 0;
    return {width, headingHeight + rowsperset(count) * font.linespacing()};
}

void SheetTable::paint(QPainter& painter, QPointF topLeft, const SheetFont& font, int sets) const {
    const int count = std::max(1, sets);
    const SheetFont headingFont(font.points(), true);
    const std::vector<double> widths = columnwidths(font);
    const double columnGap = kColumnGapEms * font.points();
    const double oneSet = setwidth(widths, font);
    const int perSet = rowsperset(count);
    const bool headings = hasheadings();
    const double ruleY = topLeft.y() + font.linespacing() + kRuleGapEms * font.points();
    const double firstRowTop = headings ? ruleY + kRuleGapEms * font.points() : topLeft.y();

    // Draws `text` in the column that starts at `left`, on the line whose top is `top`.
    const auto cell = [&](const SheetFont& cellFont, const QString& text, double left, std::size_t column,
                          double top) {
        const double x = columns_[column].alignRight ? left + widths[column] - cellFont.width(text) : left;
        cellFont.draw(painter, QPointF(x, top + cellFont.ascent()), text);
    };

    painter.save();
    for (int set = 0; set < count; ++set) {
        const int first = set * perSet;
        if (first >= rowcount() && set > 0) break;
        const double setLeft = topLeft.x() + set * (oneSet + kSetGapEms * font.points());
        double left = setLeft;
        if (headings) {
            painter.setPen(Qt::black);
            for (std::size_t column = 0; column < columns_.size(); ++column) {
                cell(headingFont, columns_[column].heading, left, column, topLeft.y());
                left += widths[column] + columnGap;
            }
            painter.setPen(QPen(QColor(0x60, 0x60, 0x60), font.points() / 16));
            painter.drawLine(QPointF(setLeft, ruleY), QPointF(setLeft + oneSet, ruleY));
        }
        for (int index = first; index < std::min(rowcount(), first + perSet); ++index) {
            const SheetRow& row = rows_[static_cast<std::size_t>(index)];
            const double top = firstRowTop + (index - first) * font.linespacing();
            painter.setPen(row.colour);
            left = setLeft;
            for (std::size_t column = 0; column < columns_.size(); ++column) {
                if (static_cast<qsizetype>(column) < row.cells.size()) {
                    cell(font, row.cells[static_cast<qsizetype>(column)], left, column, top);
                }
                left += widths[column] + columnGap;
            }
        }
    }
    painter.restore();
}

}  // namespace tarvo
