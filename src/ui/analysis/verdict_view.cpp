#include "ui/analysis/verdict_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "ui/analysis/figure_text.h"
#include "ui/common/design_font.h"
#include "ui/common/window_controls.h"

namespace tarvo {
namespace {

enum Column { Figure, Measured, Limit, Margin, Ideal, ColumnCount };
enum Row { PassbandLoss, StopbandAttenuation, ReturnLoss, Cutoff3db, RowCount };

}  // namespace

VerdictView::VerdictView(QWidget* parent) : QWidget(parent) {
    VerdictLabel = createstatuslabel(*this, "VerdictLabel");
    VerdictLabel->setFont(designfont(14, true));

    FiguresTable = new QTableWidget(RowCount, ColumnCount, this);
    FiguresTable->setObjectName(QStringLiteral("FiguresTable"));
    setupresulttable(*FiguresTable, {QStringLiteral("Figure"), QStringLiteral("Measured"), QStringLiteral("Limit"),
                                     QStringLiteral("Margin"), QStringLiteral("Ideal values")});
    FiguresTable->setSelectionMode(QAbstractItemView::NoSelection);
    FiguresTable->setFocusPolicy(Qt::NoFocus);
    FiguresTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FiguresTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FiguresTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setcompactrows(*FiguresTable);
    // Every row shows without scrolling.
    FiguresTable->setFixedHeight(FiguresTable->horizontalHeader()->sizeHint().height() +
                                 RowCount * FiguresTable->verticalHeader()->defaultSectionSize() +
                                 2 * FiguresTable->frameWidth());

    IdealVerdictLabel = createtextlabel(*this, "IdealVerdictLabel");
    IdealVerdictLabel->setFont(designfont(12));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VerdictLabel);
    layout->addWidget(FiguresTable);
    layout->addWidget(IdealVerdictLabel);
    showproblem(QString(), false);
}

void VerdictView::showproblem(const QString& text, bool failure) {
    VerdictLabel->setText(text);
    setlabelcolour(*VerdictLabel, failure ? std::optional<QColor>(kFailColour) : std::nullopt);
    for (int row = 0; row < RowCount; ++row) {
        for (int column = 0; column < ColumnCount; ++column)
            FiguresTable->setItem(row, column, nullptr);
    }
    FiguresTable->setColumnHidden(Ideal, true);
    IdealVerdictLabel->clear();
    IdealVerdictLabel->hide();
}

void VerdictView::showcheck(const DesignCheck& check) {
    if (!check.mask || !check.figures || !check.verdict || !check.idealFigures) {
        showproblem(QStringLiteral("No mask: the design has no elements"), false);
        return;
    }
    const RequirementMask& mask = *check.mask;
    const MaskFigures& figures = *check.figures;
    const MaskVerdict& verdict = *check.verdict;
    const bool standard = check.choice.anychosen();
    // With a parts model the figures are the filter's as built, its parasitics included;
    // the ideal column then shows the design with ideal parts beside them.
    const bool asBuilt = check.partsModel.has_value();
    const bool beside = standard || asBuilt;

    QString analysed = asBuilt ? QStringLiteral(" as built") : QString();
    if (standard) {
        analysed += (asBuilt ? QStringLiteral(", with standard values ") : QStringLiteral(" with standard values ")) +
                    serieslabel(check.choice);
    } else if (!asBuilt) {
        analysed = QStringLiteral(" with the ideal values");
    }
    VerdictLabel->setText(
        (verdict.pass ? QStringLiteral("Meets the mask") : QStringLiteral("Fails the mask")) +
        analysed);
    setlabelcolour(*VerdictLabel, verdict.pass ? kPassColour : kFailColour);

    const QString passbandText = passbandtext(check.ideal, mask);
    const auto setrow = [this](int row, const QStringList& texts,
                               const std::optional<QColor>& colour) {
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(column < texts.size() ? texts[column] : QString());
            if (colour && column != Ideal) item->setForeground(*colour);
            FiguresTable->setItem(row, column, item);
        }
    };
    const MaskFigures& ideal = *check.idealFigures;
    setrow(PassbandLoss,
           {QStringLiteral("Passband loss, ") + passbandText, dbtext(figures.passbandLossDb),
            QStringLiteral("\u2264 ") + dbtext(mask.passLossMaxDb),
            margintext(verdict.passbandLoss.marginDb), dbtext(ideal.passbandLossDb)},
           verdict.passbandLoss.pass ? kPassColour : kFailColour);
    setrow(StopbandAttenuation,
           {QStringLiteral("Stopband attenuation, ") + stopbandtext(check.ideal, mask),
            dbtext(figures.stopbandAttenuationDb),
            QStringLiteral("\u2265 ") + dbtext(mask.stopAttenuationMinDb),
            margintext(verdict.stopbandAttenuation.marginDb), dbtext(ideal.stopbandAttenuationDb)},
           verdict.stopbandAttenuation.pass ? kPassColour : kFailColour);
    if (mask.returnLossMinDb && verdict.returnLoss) {
        setrow(
            ReturnLoss,
            {QStringLiteral("Return loss, ") + passbandText, measureddbtext(figures.returnLossMinDb),
             QStringLiteral("\u2265 ") + dbtext(*mask.returnLossMinDb),
             margintext(verdict.returnLoss->marginDb), measureddbtext(ideal.returnLossMinDb)},
            verdict.returnLoss->pass ? kPassColour : kFailColour);
    } else {
        setrow(
            ReturnLoss,
            {QStringLiteral("Return loss, ") + passbandText, measureddbtext(figures.returnLossMinDb),
             QStringLiteral("no limit"), QString(), measureddbtext(ideal.returnLossMinDb)},
            std::nullopt);
    }
    setrow(Cutoff3db,
           {cutoffcaption(check.ideal.band), cutoffstext(figures), QString(), QString(), cutoffstext(ideal)},
           std::nullopt);

    FiguresTable->setColumnHidden(Ideal, !beside);
    IdealVerdictLabel->setVisible(beside);
    if (beside) {
        const MaskVerdict idealVerdict = judgemask(ideal, mask);
        IdealVerdictLabel->setText(idealVerdict.pass
                                       ? QStringLiteral("The ideal values meet the mask")
                                       : QStringLiteral("The ideal values fail the mask"));
    }
}

}  // namespace tarvo
