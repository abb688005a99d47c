#pragma once

#include <QChartView>
#include <QString>
#include <optional>

#include "ui/analysis/figure_histogram.h"

class QAreaSeries;
class QLineSeries;
class QValueAxis;

namespace tarvo {

// A small plot of how the trials spread over one figure: the counts of the bins as
// steps, over the figure's value, with a vertical mark at a value that matters (the
// mask's limit) named in the legend beside the trials.
//
// Found by their object names: the series "Counts" (an area series whose upper line
// holds the steps) and "Mark", the axes "ValueAxis" and "CountAxis".
class FigureHistogramView : public QChartView {
    Q_OBJECT

public:
    explicit FigureHistogramView(QWidget* parent = nullptr);

    // Draws `histogram` under `title`, with the mark at `markValue` named `markName` when
    // there is one; the value axis spans the bins and the mark.
    void showhistogram(const FigureHistogram& histogram, const QString& title, std::optional<double> markValue,
                       const QString& markName);
    // Empties the plot, hides its axes, and shows `title` with `note` under it.
    void showmessage(const QString& title, const QString& note);

private:
    QAreaSeries* counts_;
    QLineSeries* mark_;
    QValueAxis* valueAxis_;
    QValueAxis* countAxis_;
};

}  // namespace tarvo
