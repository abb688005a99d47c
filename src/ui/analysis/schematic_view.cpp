#include "ui/analysis/schematic_view.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "ui/analysis/schematic_drawing.h"

namespace tarvo {
namespace {

constexpr double kLargestFitScale = 1.5;

}  // namespace

// The white sheet inside the scroll area, exactly as large as the drawing at its scale.
class SchematicView::Canvas : public QWidget {
public:
    explicit Canvas(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("SchematicCanvas")); }

    const SchematicDrawing* drawing = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (drawing) drawing->paint(painter, QRectF(rect()));
    }
};

SchematicView::SchematicView(QWidget* parent) : QScrollArea(parent), canvas_(new Canvas(this)) {
    setObjectName(QStringLiteral("SchematicView"));
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    setWidget(canvas_);
}

void SchematicView::setdrawing(const SchematicDrawing* drawing) {
    drawing_ = drawing;
    canvas_->drawing = drawing;
    placecanvas();
    canvas_->update();
}

void SchematicView::setfit(SchematicFit fit, double fixedScale) {
    fit_ = fit;
    fixedScale_ = fixedScale;
    placecanvas();
    canvas_->update();
}

void SchematicView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    placecanvas();
}

void SchematicView::placecanvas() {
    if (!drawing_) {
        scale_ = 0;
        canvas_->resize(maximumViewportSize());
        return;
    }
    const QSizeF natural = drawing_->size();
    const QSize room = maximumViewportSize();
    switch (fit_) {
        case SchematicFit::Width:
            scale_ = std::min(room.width() / natural.width(), kLargestFitScale);
            // Taller than the view: the vertical scroll bar takes its share of the width.
            if (natural.height() * scale_ > room.height()) {
                const int barWidth = verticalScrollBar()->sizeHint().width();
                scale_ = std::min((room.width() - barWidth) / natural.width(), kLargestFitScale);
            }
            break;
        case SchematicFit::Whole:
            scale_ = std::min({room.width() / natural.width(), room.height() / natural.height(), kLargestFitScale});
            break;
        case SchematicFit::Fixed: scale_ = fixedScale_; break;
    }
    scale_ = std::max(scale_, 0.05);
    canvas_->resize(static_cast<int>(std::floor(natural.width() * scale_)),
                    static_cast<int>(std::floor(natural.height() * scale_)));
}

}  // namespace tarvo
