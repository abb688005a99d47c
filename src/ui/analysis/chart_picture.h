#pragma once

#include <QByteArray>
#include <QString>

class QChartView;

namespace tarvo {

// What a plot shows, at the size it shows, as a PNG image on white and as an SVG drawing
// with `title` as its title and the chart's title as its description.
QByteArray chartpng(QChartView& view);
QByteArray chartsvg(QChartView& view, const QString& title);

}  // namespace tarvo
