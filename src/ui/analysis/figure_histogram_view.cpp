#include "ui/analysis/figure_histogram_view.h"

#include <QAreaSeries>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

#include "ui/analysis/chart_areas.h"
#include "ui/analysis/chart_axes.h"
#include "ui/analysis/chart_style.h"

namespace tarvo {

FigureHistogramView::FigureHistogramView(QWidget* parent) : QChartView(new QChart, parent) {
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(200, 180);
    QChart* plot = chart();
    plot->setLocalizeNumbers(true);
    plot->legend()->setAlignment(Qt::AlignBottom);
    plot->setMargins(QMargins(4, 4, 4, 4));

    counts_ = addarea(*plot, "Counts", QStringLiteral("trials"), QColor(0x4a, 0x78, 0xc8), QColor(0x2a, 0x50, 0x98));
    mark_ = new QLineSeries;
    mark_->setObjectName(QStringLiteral("Mark"));
    mark_->setPen(curvepen(QColor(0xc8, 0x32, 0x1e), Qt::DashLine, 2));
    plot->addSeries(mark_);

    valueAxis_ = createvalueaxis("ValueAxis", QString());
    // Three ticks: a histogram is a quarter of the window wide, and four or more labels of
    // a narrow spread ("10.2", "10.4", ...) no longer fit and are cut short.
    keepticksround(*valueAxis_, 3);
    plot->addAxis(valueAxis_, Qt::AlignBottom);
    countAxis_ = createvalueaxis("CountAxis", QStringLiteral("Trials"));
    countAxis_->setLabelFormat(QStringLiteral("%.0f"));
    plot->addAxis(countAxis_, Qt::AlignLeft);
    for (QAbstractSeries* series : plot->series()) {
        series->attachAxis(valueAxis_);
        series->attachAxis(countAxis_);
    }
    usedesignfonts(*plot, 12, 11);
    showmessage(QString(), QString());
}

void FigureHistogramView::showhistogram(const FigureHistogram& histogram, const QString& title,
                                        std::optional<double> markValue, const QString& markName) {
    chart()->setLocale(axislocale());
    if (histogram.counts.empty()) {
        showmessage(title, QStringLiteral("no trial has this figure"));
        return;
    }
    const double width = histogram.binwidth();
    QList<QPointF> steps;
    steps.append({histogram.lowestValue, 0});
    std::int64_t highestCount = 0;
    for (std::size_t bin = 0; bin < histogram.counts.size(); ++bin) {
        const double low = histogram.lowestValue + width * static_cast<double>(bin);
        const double high = bin + 1 == histogram.counts.size() ? histogram.highestValue : low + width;
        const auto count = static_cast<double>(histogram.counts[bin]);
        steps.append({low, count});
        steps.append({high, count});
        highestCount = std::max(highestCount, histogram.counts[bin]);
    }
    steps.append({histogram.highestValue, 0});
    counts_->upperSeries()->replace(steps);
    counts_->lowerSeries()->replace(QList<QPointF>{{histogram.lowestValue, 0}, {histogram.highestValue, 0}});

    double lowest = histogram.lowestValue;
    double highest = histogram.highestValue;
    const double top = static_cast<double>(highestCount) * 1.1;
    if (markValue) {
        mark_->replace(QList<QPointF>{{*markValue, 0}, {*markValue, top}});
        mark_->setName(markName);
        lowest = std::min(lowest, *markValue);
        highest = std::max(highest, *markValue);
    } else {
        mark_->clear();
    }
    // A little room on either side, so that the first and last bars and the mark stand
    // clear of the frame.
    const double margin = (highest - lowest) * 0.04;
    valueAxis_->setRange(lowest - margin, highest + margin);
    countAxis_->setRange(0, top);
    countAxis_->applyNiceNumbers();

    counts_->setVisible(true);
    // The legend names the mark only: the count axis already says the bars are trials, and
    // with five histograms side by side a second entry cuts the mark's name short.
    keepoutoflegend(*chart(), *counts_);
    mark_->setVisible(markValue.has_value());
    for (QAbstractAxis* axis : chart()->axes()) axis->setVisible(true);
    chart()->legend()->setVisible(true);
    chart()->setTitle(title);
}

void FigureHistogramView::showmessage(const QString& title, const QString& note) {
    clearlines(*counts_);
    mark_->clear();
    for (QAbstractSeries* series : chart()->series()) series->setVisible(false);
    for (QAbstractAxis* axis : chart()->axes()) axis->setVisible(false);
    chart()->legend()->setVisible(false);
    chart()->setTitle(note.isEmpty() ? title : title + QStringLiteral("<br>") + note);
}

}  // namespace tarvo
