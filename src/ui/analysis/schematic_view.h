#pragma once

#include <QScrollArea>

namespace tarvo {

class SchematicDrawing;

// How large the view shows the schematic: as wide as the view (scrolling down when it is
// taller), all of it in the view, or at a fixed scale of its natural size.
enum class SchematicFit { Width, Whole, Fixed };

// A scrolling view of a schematic drawing on white. The drawing is painted as vectors at
// the scale in force, so it stays sharp at every size. Fitting never enlarges the drawing
// beyond 150 %, so that a short ladder does not fill a wide window with huge letters.
class SchematicView : public QScrollArea {
    Q_OBJECT

public:
    explicit SchematicView(QWidget* parent = nullptr);

    // The drawing to show, which the caller keeps alive while it is shown; nothing clears
    // the view.
    void setdrawing(const SchematicDrawing* drawing);
    // `fixedScale` (above 0) counts only for SchematicFit::Fixed.
    void setfit(SchematicFit fit, double fixedScale = 1);
    // The scale at which the drawing shows now; 0 when there is none.
    double drawingscale() const { return scale_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placecanvas();

    class Canvas;
    Canvas* canvas_;
    const SchematicDrawing* drawing_ = nullptr;
    SchematicFit fit_ = SchematicFit::Width;
    double fixedScale_ = 1;
    double scale_ = 0;
};

}  // namespace tarvo
