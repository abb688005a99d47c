#pragma once

#include <QWidget>

class QComboBox;

namespace tarvo {

class AnalysisSettings;

// The standard-value series of each kind of part, as two lists ("none", "E6" ... "E192"):
// choosing one writes it to the shared settings, and the lists show whatever series the
// settings hold, whichever window chose them.
class SeriesControls : public QWidget {
    Q_OBJECT

  public:
    explicit SeriesControls(AnalysisSettings& settings, QWidget* parent = nullptr);

  private:
    void showsettings();
    void choose();

    AnalysisSettings& settings_;
    QComboBox* CapacitorSeriesBox;
    QComboBox* InductorSeriesBox;
};

}  // namespace tarvo
