#pragma once

#include <QWidget>
#include <optional>

#include "analysis/order_estimate.h"

class QLabel;
class QPushButton;

namespace tarvo {

// "Suggest N": the smallest element count whose lossless design, with the design's ripple
// and cutoff, meets the mask's stopband attenuation at its stopband edge, and a button
// that asks for a design with that count.
class OrderPanel : public QWidget {
    Q_OBJECT

  public:
    explicit OrderPanel(QWidget* parent = nullptr);

    // The question "Suggest N" answers from now on; nothing (no design, or no mask in
    // force) disables it. An answer to another question is taken away, so that what shows
    // always holds for the design and mask on the screen.
    void setquestion(const std::optional<OrderQuestion>& question);

  signals:
    // "Use N = ..." was clicked.
    void useelementcount(int elementCount);

  private:
    void suggest();
    void showanswer();

    std::optional<OrderQuestion> question_;
    bool answered_ = false;
    std::optional<int> suggested_;  // the answer, when answered_; nothing: no N up to 60
    QPushButton* SuggestNButton;
    QLabel* SuggestionLabel;
    QPushButton* UseNButton;
};

}  // namespace tarvo
