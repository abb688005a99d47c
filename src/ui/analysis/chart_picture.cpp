#include "ui/analysis/chart_picture.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace tarvo {
namespace {

void renderplot(QChartView& view, QPainter& painter, const QSize& size) {
    view.render(&painter, QRectF(QPointF(0, 0), size), view.viewport()->rect());
}

}  // namespace

QByteArray chartpng(QChartView& view) {
    const QSize size = view.viewport()->size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderplot(view, painter, size);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray chartsvg(QChartView& view, const QString& title) {
    const QSize size = view.viewport()->size();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator drawing;
    drawing.setOutputDevice(&buffer);
    drawing.setSize(size);
    drawing.setViewBox(QRect(QPoint(0, 0), size));
    drawing.setTitle(title);
    drawing.setDescription(view.chart()->title());
    {
        QPainter painter(&drawing);
        renderplot(view, painter, size);
    }
    return bytes;
}

}  // namespace tarvo
