// The response window and the netlist export, driven like a user drives them, on the real
// core: the window is made only when first opened; its curves hold the computed response
// of the last design and follow every new design; a Q text that gives no Q draws the
// lossless curve and says so; the span, scale and group delay controls; the readout; the
// saved picture, sweep, Touchstone file and parts list; the netlist saved through its
// dialog; and the sweep and netlist of the ladder analysed, byte for byte what tarvo-cli
// (TARVO_CLI_PATH) writes for the same design, series and sweep, the netlist run by
// ngspice (TARVO_NGSPICE).
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineSeries>
#include <QCategoryAxis>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "analysis/frequency_sweep.h"
#include "analysis/ladder.h"
#include "analysis/ladder_response.h"
#include "analysis/standard_values.h"
#include "circuit/response_csv.h"
#include "circuit/spice_netlist.h"
#include "circuit/touchstone_file.h"
#include "support/windows/chart_lookup.h"
#include "support/windows/error_box.h"
#include "support/windows/file_bytes.h"
#include "support/windows/modal_script.h"
#include "support/windows/response_curves.h"
#include "support/windows/window_fixture.h"
#include "ui/analysis/analysis_settings.h"
#include "ui/analysis/response_window.h"

using namespace tarvo;
using namespace tarvo::testing;

namespace {

// The mouse moved over `widget` to `position` with no button down, as the window system
// delivers it. (QTest::mouseMove moves the cursor instead, which the offscreen platform
// does not turn into events.)
void hover(QWidget* widget, const QPoint& position) {
    QMouseEvent move(QEvent::MouseMove, QPointF(position), QPointF(widget->mapToGlobal(position)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// A step that notes the text of the question a save dialog asks before it replaces a
// file, and answers "Yes".
ModalScript::Step answeryes(QString& question) {
    return [&question](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (!box) {
            QTest::qFail("expected the question before replacing a file", __FILE__, __LINE__);
            modal.close();
            return;
        }
        question = box->text();
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    };
}

// Runs `program` with `arguments` in `folder` to its end; the failure, with what the
// program wrote, or an empty text when it exited with status 0.
QString runtoend(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return program + QStringLiteral(" did not finish");
    const QString output = QString::fromLocal8Bit(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return program + QStringLiteral(" exited with ") + QString::number(process.exitCode()) + ": " + output;
    }
    return {};
}

// The rows of the data file that ngspice's wrdata writes, frequency in Hz and S21 in dB,
// after the header line of the vector names.
QList<QPointF> ngspicedata(const QString& path) {
    QList<QPointF> rows;
    const QList<QByteArray> lines = filebytes(path).split('\n');
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const QList<QByteArray> words = lines[k].simplified().split(' ');
        if (words.size() == 2) rows.append({words[0].toDouble(), words[1].toDouble()});
    }
    return rows;
}

}  // namespace

class ResponseWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Windows> windows_;
    std::unique_ptr<QTemporaryDir> folder_;

    Windows& w() const { return *windows_; }
    QLineEdit* edit(const char* name) { return w().main<QLineEdit>(name); }
    QAction* action(const char* name) { return w().main<QAction>(name); }
    QString path(const char* name) const { return folder_->filePath(QString::fromLatin1(name)); }

    // A whole design from the main window's fields, as a user enters it.
    void designwith(const char* n, const char* ripple, const char* cutoffMhz, const char* loadOhms, bool seriesFirst,
                    bool highPass, const char* q) {
        w().generate(n, ripple);
        typeinto(edit("Edit4"), QString::fromLatin1(cutoffMhz));
        typeinto(edit("Edit5"), QString::fromLatin1(loadOhms));
        QTest::mouseClick(w().main<QRadioButton>(seriesFirst ? "RadioButton2" : "RadioButton1"), Qt::LeftButton);
        QTest::mouseClick(w().main<QRadioButton>(highPass ? "RadioButton4" : "RadioButton3"), Qt::LeftButton);
        typeinto(edit("Edit7"), QString::fromLatin1(q));
        w().design();
    }

    ResponseWindow* responsewindow() const { return w().form1->findChild<ResponseWindow*>(); }
    ResponseWindow* openresponse() { return w().open<ResponseWindow>("FrequencyResponse1"); }
    template <class Control>
    Control* control(const char* name) const {
        return responsewindow()->findChild<Control*>(QString::fromLatin1(name));
    }
    QChartView* chartview() const { return control<QChartView>("ResponseChart"); }
    QChart* chart() const { return chartview()->chart(); }
    QList<QPointF> curve(const char* name) const { return series(name)->points(); }
    QLineSeries* series(const char* name) const { return chartseries<QLineSeries>(chart(), name); }
    QAbstractAxis* axis(const char* name) const { return chartaxis(chart(), name); }
    double footdb() const { return static_cast<QValueAxis*>(axis("DbAxis"))->min(); }

    // Types a span into the window and applies it with Enter, as a user does.
    void enterspan(const char* startMhz, const char* stopMhz, const char* points) {
        auto* start = control<QLineEdit>("StartEdit");
        auto* stop = control<QLineEdit>("StopEdit");
        auto* count = control<QLineEdit>("PointsEdit");
        typeinto(start, QString::fromLatin1(startMhz));
        typeinto(stop, QString::fromLatin1(stopMhz));
        typeinto(count, QString::fromLatin1(points));
        QTest::keyClick(count, Qt::Key_Return);
    }

    // The response of the state's last design as the core computes it.
    std::vector<ResponsePoint> computed(std::optional<long double> q, const SweepSpan& span) const {
        return sweepresponse(ladderfromdesign(windows_->state, q), span);
    }

    // Checks that the window's S21, S11 and group delay curves are the computed ones.
    void verifycurves(const std::vector<ResponsePoint>& expected, FrequencyScale scale = FrequencyScale::Linear) {
        const QString s21 = firstdifference(curve("S21"), expected, &ResponsePoint::s21Db, 0, scale);
        QVERIFY2(s21.isEmpty(), qPrintable("S21 " + s21));
        const QString s11 = firstdifference(curve("S11"), expected, &ResponsePoint::s11Db, footdb(), scale);
        QVERIFY2(s11.isEmpty(), qPrintable("S11 " + s11));
        const QString delay = firstdifference(curve("GroupDelay"), expected, &ResponsePoint::groupDelayNs, 0, scale);
        QVERIFY2(delay.isEmpty(), qPrintable("group delay " + delay));
    }

    AnalysisSettings* settings() const { return w().form1->findChild<AnalysisSettings*>(); }

    // Picks a series in one of the window's lists with the keyboard, as a user does.
    void chooseseries(const char* box, ESeries series) {
        auto* choice = control<QComboBox>(box);
        const int wanted = choice->findText(QString::fromLatin1(seriesname(series).data()));
        QVERIFY(wanted >= 0);
        choosewithkeys(choice, wanted);
    }

    // Clicks a save button and answers its dialog with `target`; `dialogName` receives the
    // dialog's object name, `startName` the name it started with and `fileTypes` the types
    // it offers.
    void savethrough(const char* button, const QString& target, QString* dialogName = nullptr,
                     QString* startName = nullptr, QStringList* fileTypes = nullptr) {
        const ModalScript::Step enter = savedialogenter(target, startName);
        ModalScript script({[&](QWidget& modal) {
            if (dialogName) *dialogName = modal.objectName();
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            if (dialog && fileTypes) *fileTypes = dialog->nameFilters();
            enter(modal);
        }});
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
        QVERIFY(script.finished());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
    }

private slots:
    void initTestCase() { usetarvotitle(); }
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        windows_ = std::make_unique<Windows>();
        QVERIFY(w().start());
    }
    void cleanup() {
        windows_.reset();
        folder_.reset();
    }

    void analysisMenuFollowsTheOthers();
    void windowIsMadeOnlyWhenFirstOpened();
    void saysThereIsNoDesignBeforeTheFirst();
    void curvesHoldTheComputedResponse_data();
    void curvesHoldTheComputedResponse();
    void butterworthCurveMeetsTheClosedForm();
    void newDesignRedrawsAndFailedDesignKeepsThePlot();
    void qTextDecidesTheLosses_data();
    void qTextDecidesTheLosses();
    void spanEnteredStaysUntilTheDefaultIsChosen();
    void spanThatCannotBeSweptIsRefused_data();
    void spanThatCannotBeSweptIsRefused();
    void logarithmicScaleSpacesThePointsByRatio();
    void groupDelayShowsOnItsOwnAxis();
    void readoutShowsThePointUnderTheMouse();
    void savesPictureAndSweep();
    void mnemonicsAreDistinct();
    void savesTouchstoneOfTheLadderAnalysed_data();
    void savesTouchstoneOfTheLadderAnalysed();
    void savesPartsListWithSeriesAndTolerances_data();
    void savesPartsListWithSeriesAndTolerances();
    void fileThatCannotBeWrittenShowsTheErrorBox_data();
    void fileThatCannotBeWrittenShowsTheErrorBox();
    void exportsTheNetlistThroughItsDialog();
    void exportsDescribeTheLadderAnalysed_data();
    void exportsDescribeTheLadderAnalysed();
    void exportUsesTheWindowsSpan();
    void exportThatCannotBeWrittenShowsTheErrorBox();
};

void ResponseWindowTest::analysisMenuFollowsTheOthers() {
    const QList<QAction*> top = w().form1->menuBar()->actions();
    QCOMPARE(top.size(), 4);
    QCOMPARE(top[0]->text(), QStringLiteral("&File"));
    QCOMPARE(top[1]->objectName(), QStringLiteral("AboutTarvo1"));
    QCOMPARE(top[2]->text(), QStringLiteral("&Design"));
    QCOMPARE(top[3]->text(), QStringLiteral("&Analysis"));
    QStringList items;
    for (QAction* item : top[3]->menu()->actions()) {
        items << item->text() + "=" + item->objectName();
        QVERIFY(item->shortcut().isEmpty());
    }
    QCOMPARE(items,
             QStringList({"Frequency &Response...=FrequencyResponse1", "&Schematic...=Schematic1",
                          "&Tolerance Analysis...=ToleranceAnalysis1",
                          "Export SPICE &netlist...=ExportSPICEnetlist1",
                          "Export Design S&heet (PDF)...=ExportDesignSheet1"}));
}

void ResponseWindowTest::windowIsMadeOnlyWhenFirstOpened() {
    const auto chartviews = [] {
        int count = 0;
        for (QWidget* widget : QApplication::allWidgets()) count += qobject_cast<QChartView*>(widget) != nullptr;
        return count;
    };
    QVERIFY(!responsewindow());
    QCOMPARE(chartviews(), 0);
    w().generate("5", "0.1");
    w().design();
    QVERIFY(!responsewindow());
    QCOMPARE(chartviews(), 0);

    ResponseWindow* first = openresponse();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("Frequency Response \u2014 main window design"));
    QCOMPARE(chartviews(), 1);

    // Closed, it is only hidden; opened again, it is the same window.
    QTest::mouseClick(control<QPushButton>("CloseButton"), Qt::LeftButton);
    QVERIFY(!first->isVisible());
    QCOMPARE(openresponse(), first);
    QVERIFY(first->isVisible());
    QCOMPARE(w().form1->findChildren<ResponseWindow*>().size(), 1);
}

void ResponseWindowTest::saysThereIsNoDesignBeforeTheFirst() {
    openresponse();
    QCOMPARE(chart()->title(), QStringLiteral("No design yet"));
    QVERIFY(curve("S21").isEmpty());
    QVERIFY(curve("S11").isEmpty());
    QVERIFY(!control<QPushButton>("SavePictureButton")->isEnabled());
    QVERIFY(!control<QPushButton>("SaveSweepButton")->isEnabled());
    QVERIFY(!control<QPushButton>("SaveTouchstoneButton")->isEnabled());
    QVERIFY(!control<QPushButton>("SavePartsListButton")->isEnabled());
    QVERIFY(!control<QLineEdit>("StartEdit")->isEnabled());

    // The open window draws the first design at once.
    w().generate("5", "0.1");
    w().design();
    QVERIFY(chart()->title().startsWith(QStringLiteral("Low pass, 5 elements")));
    QCOMPARE(curve("S21").size(), kDefaultSweepPoints);
    QVERIFY(control<QPushButton>("SaveSweepButton")->isEnabled());
    QVERIFY(control<QPushButton>("SaveTouchstoneButton")->isEnabled());
    QVERIFY(control<QPushButton>("SavePartsListButton")->isEnabled());
}

void ResponseWindowTest::curvesHoldTheComputedResponse_data() {
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("ripple");
    QTest::addColumn<double>("cutoffMhz");
    QTest::addColumn<bool>("seriesFirst");
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("startMhz");
    QTest::addColumn<double>("stopMhz");

    // The default span: a low pass from 0 to 3 fc, a high pass from fc/3 to 3 fc.
    QTest::newRow("Chebyshev odd low pass, shunt first, Q 250: span 0 to 30 MHz")
        << "5" << "0.1" << 10.0 << false << false << 250.0 << 0.0 << 30.0;
    QTest::newRow("Chebyshev even high pass, series first, unequal ends, Q 50: span 25/3 to 75 MHz")
        << "4" << "0.5" << 25.0 << true << true << 50.0 << 25.0 / 3 << 75.0;
    QTest::newRow("Butterworth low pass, series first, Q 1000: span 0 to 300 MHz")
        << "3" << "0" << 100.0 << true << false << 1000.0 << 0.0 << 300.0;
}

void ResponseWindowTest::curvesHoldTheComputedResponse() {
    QFETCH(QString, n);
    QFETCH(QString, ripple);
    QFETCH(double, cutoffMhz);
    QFETCH(bool, seriesFirst);
    QFETCH(bool, highPass);
    QFETCH(double, q);
    QFETCH(double, startMhz);
    QFETCH(double, stopMhz);

    designwith(qPrintable(n), qPrintable(ripple), qPrintable(QString::number(cutoffMhz)), "50", seriesFirst, highPass,
               qPrintable(QString::number(q)));
    openresponse();
    const SweepSpan span{startMhz, stopMhz, kDefaultSweepPoints, FrequencyScale::Linear};
    verifycurves(computed(q, span));
    QCOMPARE(control<QLineEdit>("StartEdit")->text(), QString::number(startMhz, 'g', 15));
    QCOMPARE(control<QLineEdit>("StopEdit")->text(), QString::number(stopMhz, 'g', 15));
    auto* frequencies = static_cast<QValueAxis*>(axis("FrequencyAxis"));
    QCOMPARE(frequencies->min(), startMhz);
    QCOMPARE(frequencies->max(), stopMhz);

    // The marks stand at the 3 dB cutoff as entered and at the ripple cutoff of the design.
    const QList<QPointF> cutoffMark = curve("CutoffMark3dB");
    QCOMPARE(cutoffMark.size(), 2);
    QCOMPARE(cutoffMark[0].x(), cutoffMhz);
    QCOMPARE(cutoffMark[1].x(), cutoffMhz);
    if (ripple == QLatin1String("0")) {
        QVERIFY(!series("RippleCutoffMark")->isVisible());
        QVERIFY(series("CutoffMark3dB")->name().startsWith(QStringLiteral("3 dB and ripple cutoff")));
    } else {
        const QList<QPointF> rippleMark = curve("RippleCutoffMark");
        QCOMPARE(rippleMark.size(), 2);
        QCOMPARE(rippleMark[0].x(), w().state.fdesign);
        // The ripple cutoff lies inside the passband: below fc for a low pass, above it for a high pass.
        QCOMPARE(rippleMark[0].x() > cutoffMhz, highPass);
    }
    QVERIFY(chart()->title().startsWith(highPass ? QStringLiteral("High pass, ") : QStringLiteral("Low pass, ")));
}

void ResponseWindowTest::butterworthCurveMeetsTheClosedForm() {
    // A lossless Butterworth ladder between equal resistances has
    // |S21|^2 = 1 / (1 + (f/fc)^2N) and |S11|^2 = 1 - |S21|^2. Four points over the default
    // low-pass span fall on 0, fc, 2 fc and 3 fc.
    designwith("5", "0", "10", "50", false, false, "lossless");
    openresponse();
    enterspan("0", "30", "4");
    const QList<QPointF> s21 = curve("S21");
    const QList<QPointF> s11 = curve("S11");
    QCOMPARE(s21.size(), 4);
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(s21[k].x(), 10.0 * k);
        const double gain = 1 / (1 + std::pow(double(k), 10));
        QVERIFY2(std::abs(s21[k].y() - 10 * std::log10(gain)) < 1e-9, qPrintable(QString::number(s21[k].y(), 'g', 17)));
        if (k == 0) {
            QCOMPARE(s11[k].y(), footdb());  // matched at 0 MHz: -infinity dB, drawn at the foot
        } else {
            QVERIFY2(std::abs(s11[k].y() - 10 * std::log10(1 - gain)) < 1e-9, qPrintable(QString::number(k)));
        }
    }
    QVERIFY(std::abs(s21[1].y() - -3.0103) < 0.0001);
}

void ResponseWindowTest::newDesignRedrawsAndFailedDesignKeepsThePlot() {
    w().generate("5", "0.1");
    w().design();
    openresponse();
    const std::vector<ResponsePoint> at10 = computed(250.0L, {0, 30, kDefaultSweepPoints, FrequencyScale::Linear});
    verifycurves(at10);

    // A new cutoff moves the default span with it and redraws the curves.
    typeinto(edit("Edit4"), QStringLiteral("2000"));
    w().design();
    verifycurves(computed(250.0L, {0, 6000, kDefaultSweepPoints, FrequencyScale::Linear}));
    QCOMPARE(control<QLineEdit>("StopEdit")->text(), QStringLiteral("6000"));
    QCOMPARE(curve("CutoffMark3dB")[0].x(), 2000.0);

    // A hidden window follows too, and shows the newest design when opened again.
    QTest::mouseClick(control<QPushButton>("CloseButton"), Qt::LeftButton);
    typeinto(edit("Edit4"), QStringLiteral("10"));
    w().design();
    openresponse();
    verifycurves(at10);

    // A design that fails shows its error box and leaves the plot as it was.
    typeinto(edit("Edit4"), QStringLiteral("ten"));
    QCOMPARE(errorboxof([this] { w().design(); }), QStringLiteral("'ten' is not a valid floating point value."));
    verifycurves(at10);
    QCOMPARE(control<QLineEdit>("StopEdit")->text(), QStringLiteral("30"));
}

void ResponseWindowTest::qTextDecidesTheLosses_data() {
    QTest::addColumn<QString>("qText");
    QTest::addColumn<QString>("drawn");  // "lossy", "lossless" or "nothing"
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("note");

    const QString designed = QStringLiteral("Low pass, 5 elements: R source 50.00 \u03A9, R load 50.00 \u03A9");
    QTest::newRow("a number above 0 gives the losses")
        << "50" << "lossy" << designed
        << "Inductor loss: a fixed series resistance 2\u03C0\u00B7fcut\u00B7L/Q, Q = 50, set at the 3 dB cutoff";
    QTest::newRow("letters draw lossless") << "fifty" << "lossless" << designed
                                           << "Lossless inductors: the Q text \"fifty\" does not read as a number";
    QTest::newRow("an empty field draws lossless") << "" << "lossless" << designed
                                                   << "Lossless inductors: the Q text \"\" does not read as a number";
    // A Q that reads but names no loss a part could have: said in place of the plot.
    QTest::newRow("a Q of 0 draws nothing") << "0" << "nothing" << "This design cannot be drawn"
                                            << "The inductor Q must be above 0.";
    QTest::newRow("a negative Q draws nothing") << "-20" << "nothing" << "This design cannot be drawn"
                                                << "The inductor Q must be above 0.";
}

void ResponseWindowTest::qTextDecidesTheLosses() {
    QFETCH(QString, qText);
    QFETCH(QString, drawn);
    QFETCH(QString, title);
    QFETCH(QString, note);

    openresponse();
    w().generate("5", "0.1");
    typeinto(edit("Edit7"), qText);
    if (qText.isEmpty()) edit("Edit7")->clear();
    // No box at all: the design succeeds and the window says what it drew.
    ModalScript noBoxes({});
    w().design();
    QCoreApplication::processEvents();
    QVERIFY2(noBoxes.unexpected().isEmpty(), qPrintable(noBoxes.unexpected().join(", ")));
    QCOMPARE(lines(w().main<QPlainTextEdit>("Memo2")).last(), QStringLiteral("R Source = 50.00"));

    const SweepSpan span{0, 30, kDefaultSweepPoints, FrequencyScale::Linear};
    const std::vector<ResponsePoint> lossless = computed(std::nullopt, span);
    const std::vector<ResponsePoint> withLoss = computed(50.0L, span);
    // The losses show: S21 in the passband lies lower with them.
    QVERIFY(withLoss[100].s21Db < lossless[100].s21Db - 0.01);
    if (drawn == QLatin1String("nothing")) {
        QVERIFY(curve("S21").isEmpty());
    } else {
        verifycurves(drawn == QLatin1String("lossy") ? withLoss : lossless);
    }

    QCOMPARE(chart()->title(), title);
    QStringList texts;
    for (QGraphicsItem* item : chart()->childItems()) {
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item)) texts << text->text();
    }
    QVERIFY2(texts.contains(note), qPrintable(texts.join(" | ")));
}

void ResponseWindowTest::spanEnteredStaysUntilTheDefaultIsChosen() {
    w().generate("5", "0.1");
    w().design();
    openresponse();
    auto* defaultSpan = control<QCheckBox>("DefaultSpanBox");
    QVERIFY(defaultSpan->isChecked());

    enterspan("5", "15", "11");
    QVERIFY(!defaultSpan->isChecked());
    verifycurves(computed(250.0L, {5, 15, 11, FrequencyScale::Linear}));
    QCOMPARE(curve("S21").first().x(), 5.0);
    QCOMPARE(curve("S21")[1].x(), 6.0);

    // A new design keeps the span entered; the default span then follows its cutoff.
    typeinto(edit("Edit4"), QStringLiteral("20"));
    w().design();
    verifycurves(computed(250.0L, {5, 15, 11, FrequencyScale::Linear}));
    QTest::mouseClick(defaultSpan, Qt::LeftButton);
    QVERIFY(defaultSpan->isChecked());
    verifycurves(computed(250.0L, {0, 60, 11, FrequencyScale::Linear}));
    QCOMPARE(control<QLineEdit>("StartEdit")->text(), QStringLiteral("0"));
    QCOMPARE(control<QLineEdit>("StopEdit")->text(), QStringLiteral("60"));

    // A new number of points alone keeps following the cutoff.
    enterspan("0", "60", "101");
    QVERIFY(defaultSpan->isChecked());
    QCOMPARE(curve("S21").size(), 101);
}

void ResponseWindowTest::spanThatCannotBeSweptIsRefused_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("message");

    QTest::newRow("start not a number") << "abc" << "30" << "1001" << "'abc' is not a valid floating point value.";
    QTest::newRow("points not a whole number") << "0" << "30" << "10.5" << "'10.5' is not a valid integer value.";
    QTest::newRow("stop below start") << "20" << "10" << "1001" << "The sweep must stop above its start.";
    QTest::newRow("one point") << "0" << "30" << "1" << "The sweep needs from 2 to 1000000 points.";
    QTest::newRow("negative start") << "-1" << "30" << "1001" << "The sweep must start at 0 MHz or above.";
}

void ResponseWindowTest::spanThatCannotBeSweptIsRefused() {
    QFETCH(QString, start);
    QFETCH(QString, stop);
    QFETCH(QString, points);
    QFETCH(QString, message);

    w().generate("5", "0.1");
    w().design();
    openresponse();
    const std::vector<ResponsePoint> before = computed(250.0L, {0, 30, kDefaultSweepPoints, FrequencyScale::Linear});
    QCOMPARE(errorboxof([&] { enterspan(qPrintable(start), qPrintable(stop), qPrintable(points)); }), message);
    // Nothing changed: the curves, the fields and the default span are as they were.
    verifycurves(before);
    QCOMPARE(control<QLineEdit>("StartEdit")->text(), QStringLiteral("0"));
    QCOMPARE(control<QLineEdit>("StopEdit")->text(), QStringLiteral("30"));
    QCOMPARE(control<QLineEdit>("PointsEdit")->text(), QStringLiteral("1001"));
    QVERIFY(control<QCheckBox>("DefaultSpanBox")->isChecked());
}

void ResponseWindowTest::logarithmicScaleSpacesThePointsByRatio() {
    w().generate("5", "0.1");
    w().design();
    openresponse();
    auto* logarithmic = control<QCheckBox>("LogarithmicBox");
    QTest::mouseClick(logarithmic, Qt::LeftButton);
    QVERIFY(logarithmic->isChecked());
    // A logarithmic low pass cannot start at 0: it starts at fc/100. The points lie at the
    // logarithms of their frequencies, evenly spaced.
    const SweepSpan span{0.1, 30, kDefaultSweepPoints, FrequencyScale::Logarithmic};
    verifycurves(computed(250.0L, span), FrequencyScale::Logarithmic);
    const QList<QPointF> s21 = curve("S21");
    QVERIFY(std::abs((s21[1].x() - s21[0].x()) - (s21[1000].x() - s21[999].x())) < 1e-12);
    QCOMPARE(curve("CutoffMark3dB")[0].x(), 1.0);  // log10 of 10 MHz

    // Labelled at 1, 2 and 5 of each decade, at their logarithms, over these 2.5 decades.
    auto* frequencies = qobject_cast<QCategoryAxis*>(axis("FrequencyAxis"));
    QVERIFY(frequencies);
    QCOMPARE(frequencies->categoriesLabels(), QStringList({"0.1", "0.2", "0.5", "1", "2", "5", "10", "20"}));
    QCOMPARE(frequencies->endValue(QStringLiteral("20")), std::log10(20.0));
    QCOMPARE(frequencies->min(), std::log10(0.1));
    QCOMPARE(frequencies->max(), std::log10(30.0));

    // Back to linear, and a span from 0 that a logarithmic scale refuses.
    QTest::mouseClick(logarithmic, Qt::LeftButton);
    QVERIFY(!qobject_cast<QCategoryAxis*>(axis("FrequencyAxis")));
    enterspan("0", "20", "201");
    QCOMPARE(errorboxof([&] { QTest::mouseClick(logarithmic, Qt::LeftButton); }),
             QStringLiteral("A logarithmic sweep must start above 0 MHz."));
    QVERIFY(!logarithmic->isChecked());
    QVERIFY(!qobject_cast<QCategoryAxis*>(axis("FrequencyAxis")));
    verifycurves(computed(250.0L, {0, 20, 201, FrequencyScale::Linear}));
}

void ResponseWindowTest::groupDelayShowsOnItsOwnAxis() {
    w().generate("5", "0.1");
    w().design();
    openresponse();
    QLineSeries* delay = series("GroupDelay");
    QAbstractAxis* delayAxis = axis("DelayAxis");
    QVERIFY(!delay->isVisible());
    QVERIFY(!delayAxis->isVisible());

    QTest::mouseClick(control<QCheckBox>("GroupDelayBox"), Qt::LeftButton);
    QVERIFY(delay->isVisible());
    QVERIFY(delayAxis->isVisible());
    QCOMPARE(delayAxis->alignment(), Qt::AlignRight);
    QVERIFY(delay->attachedAxes().contains(delayAxis));
    verifycurves(computed(250.0L, {0, 30, kDefaultSweepPoints, FrequencyScale::Linear}));
    // The whole curve fits its axis.
    auto* range = static_cast<QValueAxis*>(delayAxis);
    for (const QPointF& point : delay->points()) QVERIFY(point.y() >= range->min() && point.y() <= range->max());

    // It stays shown for the next design.
    typeinto(edit("Edit4"), QStringLiteral("20"));
    w().design();
    QVERIFY(delay->isVisible());
    QTest::mouseClick(control<QCheckBox>("GroupDelayBox"), Qt::LeftButton);
    QVERIFY(!delay->isVisible());
}

void ResponseWindowTest::readoutShowsThePointUnderTheMouse() {
    // Lossless Butterworth at fc: S21 and S11 are both -3.0103 dB (half the power each).
    designwith("5", "0", "10", "50", false, false, "lossless");
    openresponse();
    enterspan("0", "30", "4");
    QChartView* view = chartview();
    auto* readout = control<QLabel>("ReadoutLabel");
    const QString hint = readout->text();

    const QPointF atCutoff = chart()->mapToPosition({10, -3}, series("S21"));
    // Nearer to 10 MHz than to 0 or 20 MHz, though not on it.
    hover(view->viewport(), view->mapFromScene(atCutoff + QPointF(25, 40)));
    QTRY_VERIFY(readout->text() != hint);
    QVERIFY2(readout->text().startsWith(QStringLiteral("10.0000 MHz:   S21 -3.010 dB")), qPrintable(readout->text()));
    QVERIFY2(readout->text().contains(QStringLiteral("S11 -3.010 dB")), qPrintable(readout->text()));

    const QPointF atTwice = chart()->mapToPosition({20, -30}, series("S21"));
    hover(view->viewport(), view->mapFromScene(atTwice - QPointF(30, 0)));
    // 10·log10(1 + 2^10) = 30.1072 dB
    QTRY_VERIFY2(readout->text().startsWith(QStringLiteral("20.0000 MHz:   S21 -30.107 dB")),
                 qPrintable(readout->text()));

    // Off the plot the hint comes back.
    hover(view->viewport(), QPoint(2, 2));
    QTRY_COMPARE(readout->text(), hint);
}

void ResponseWindowTest::savesPictureAndSweep() {
    w().generate("5", "0.1");
    w().design();
    openresponse();
    enterspan("0", "30", "31");
    auto* status = control<QLabel>("StatusLabel");

    const auto save = [this](const char* button, const QString& target) {
        ModalScript script({savedialogenter(target)});
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
        QVERIFY(script.finished());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
    };

    save("SavePictureButton", path("plot.png"));
    const QByteArray png = filebytes(path("plot.png"));
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage image = QImage::fromData(png, "PNG");
    QCOMPARE(image.size(), chartview()->viewport()->size());
    QCOMPARE(status->text(), "Picture saved as " + path("plot.png"));

    save("SavePictureButton", path("plot.svg"));
    const QByteArray svg = filebytes(path("plot.svg"));
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains("Frequency response"));
    QVERIFY(svg.contains("Low pass, 5 elements"));

    // A name typed without a suffix gets ".csv".
    save("SaveSweepButton", path("sweep"));
    const QList<QByteArray> rows = filebytes(path("sweep.csv")).split('\n');
    QCOMPARE(rows.size(), 1 + 31 + 1);  // header, points, and the empty text after the last "\n"
    QCOMPARE(rows[0], QByteArray("freq_mhz,s21_db,s21_deg,s11_db,group_delay_ns"));
    QVERIFY(rows[2].startsWith("1,"));  // 1 MHz, written with "." whatever the locale
    QVERIFY(rows[31].startsWith("30,"));
    QCOMPARE(rows[2].split(',')[1].toDouble(), curve("S21")[1].y());
    QCOMPARE(status->text(), "Sweep saved as " + path("sweep.csv"));

    // Saving over an existing file asks first.
    QString question;
    ModalScript script({savedialogenter(path("plot.png")), answeryes(question)});
    QTest::mouseClick(control<QPushButton>("SavePictureButton"), Qt::LeftButton);
    QVERIFY(script.finished());
    QVERIFY2(question.contains(QStringLiteral("plot.png")), qPrintable(question));
}

void ResponseWindowTest::mnemonicsAreDistinct() {
    // Two controls on one Alt key would only take turns at the focus: neither is clicked.
    openresponse();
    QMap<QString, QString> owners;
    QStringList clashes;
    const auto note = [&](const QString& caption) {
        const QString key = QKeySequence::mnemonic(caption).toString();
        if (key.isEmpty()) return;
        if (owners.contains(key)) clashes << owners[key] + " and " + caption;
        owners[key] = caption;
    };
    for (QAbstractButton* button : responsewindow()->findChildren<QAbstractButton*>()) note(button->text());
    for (QLabel* label : responsewindow()->findChildren<QLabel*>()) {
        if (label->buddy()) note(label->text());
    }
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join("; ")));
    for (const char* caption : {"Save &Picture...", "Save S&weep...", "Save &Touchstone...", "Save Parts &List...",
                                "Logarit&hmic frequency"}) {
        QVERIFY2(!owners.key(QString::fromLatin1(caption)).isEmpty(), caption);  // each keeps its key
    }
}

void ResponseWindowTest::savesTouchstoneOfTheLadderAnalysed_data() {
    QTest::addColumn<int>("capacitorSeries");  // ESeries
    QTest::addColumn<int>("inductorSeries");
    QTest::addColumn<QString>("span");         // "start stop points" entered, or empty for the default
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<QString>("seriesLine");   // the caption's second line, or empty for none
    QTest::addColumn<int>("dataLines");
    QTest::addColumn<double>("firstMhz");
    QTest::addColumn<double>("lastMhz");

    // The default low-pass span is 1001 points from 0 to 30 MHz, 0.03 MHz apart.
    QTest::newRow("ideal ladder over the default span, 0 MHz left out")
        << int(ESeries::None) << int(ESeries::None) << QString() << false << QString() << 1000 << 0.03 << 30.0;
    QTest::newRow("E24 capacitors and E12 inductors over an entered logarithmic span")
        << int(ESeries::E24) << int(ESeries::E12) << "1 40 57" << true
        << "! Standard values: capacitors E24, inductors E12" << 57 << 1.0 << 40.0;
    QTest::newRow("E6 inductors alone over an entered linear span")
        << int(ESeries::None) << int(ESeries::E6) << "5 15 11" << false
        << "! Standard values: capacitors ideal, inductors E6" << 11 << 5.0 << 15.0;
}

void ResponseWindowTest::savesTouchstoneOfTheLadderAnalysed() {
    QFETCH(int, capacitorSeries);
    QFETCH(int, inductorSeries);
    QFETCH(QString, span);
    QFETCH(bool, logarithmic);
    QFETCH(QString, seriesLine);
    QFETCH(int, dataLines);
    QFETCH(double, firstMhz);
    QFETCH(double, lastMhz);

    w().generate("5", "0.1");
    w().design();
    openresponse();
    const StandardValueChoice choice{ESeries(capacitorSeries), ESeries(inductorSeries)};
    if (choice.capacitorSeries != ESeries::None) chooseseries("CapacitorSeriesBox", choice.capacitorSeries);
    if (choice.inductorSeries != ESeries::None) chooseseries("InductorSeriesBox", choice.inductorSeries);
    const QStringList entered = span.split(u' ', Qt::SkipEmptyParts);
    if (!entered.isEmpty()) enterspan(qPrintable(entered[0]), qPrintable(entered[1]), qPrintable(entered[2]));
    if (logarithmic) QTest::mouseClick(control<QCheckBox>("LogarithmicBox"), Qt::LeftButton);

    // A name typed without a suffix gets ".s2p".
    QString dialogName;
    savethrough("SaveTouchstoneButton", path("filter"), &dialogName);
    QCOMPARE(dialogName, QStringLiteral("SaveTouchstoneDialog"));
    QCOMPARE(control<QLabel>("StatusLabel")->text(), "Touchstone file saved as " + path("filter.s2p"));
    const QByteArray saved = filebytes(path("filter.s2p"));

    // What the file says, by hand: the design, its series, the sweep's ends and points.
    const QList<QByteArray> lines = saved.split('\n');
    QCOMPARE(lines[1], QByteArray("! 5-element 0.1 dB Chebyshev low pass, 3 dB cutoff 10 MHz, shunt part next to the load"));
    QCOMPARE(lines[2].startsWith("! Standard values"), !seriesLine.isEmpty());
    if (!seriesLine.isEmpty()) QCOMPARE(QString::fromUtf8(lines[2]), seriesLine);
    const qsizetype option = lines.indexOf("# MHZ S DB R 50");
    QVERIFY(option > 0);
    QCOMPARE(lines.size() - option - 2, dataLines);  // less the option line and the empty text after the last "\n"
    QVERIFY(std::abs(lines[option + 1].split(' ')[0].toDouble() - firstMhz) < 1e-12);
    QCOMPARE(lines[lines.size() - 2].split(' ')[0].toDouble(), lastMhz);

    // Byte for byte the file of the lossy ladder analysed (Q 250, standard values where
    // chosen) over the span drawn, as the circuit library writes it for tarvo-cli.
    const Ladder ideal = ladderfromdesign(w().state, 250.0L);
    const Ladder analysed = choice.anychosen() ? standardladder(ideal, choice) : ideal;
    const SweepSpan drawn = entered.isEmpty()
                                ? SweepSpan{0, 30, kDefaultSweepPoints, FrequencyScale::Linear}
                                : SweepSpan{entered[0].toDouble(), entered[1].toDouble(), entered[2].toInt(),
                                            logarithmic ? FrequencyScale::Logarithmic : FrequencyScale::Linear};
    const std::string expected =
        touchstonetext(analysed, sweepfrequencies(drawn),
                       designcaption(analysed, 0.1, std::string(seriesname(choice.capacitorSeries)),
                                     std::string(seriesname(choice.inductorSeries))));
    QCOMPARE(saved.toStdString(), expected);
}

void ResponseWindowTest::savesPartsListWithSeriesAndTolerances_data() {
    QTest::addColumn<int>("capacitorSeries");  // ESeries
    QTest::addColumn<int>("inductorSeries");
    QTest::addColumn<double>("capacitorPercent");
    QTest::addColumn<double>("inductorPercent");
    QTest::addColumn<QStringList>("withoutRun");  // how C1, L2, C3 end, from the unit on (the note
                                                  // empty: a board holds them all), before any run
    QTest::addColumn<QStringList>("afterRun");    // and after a tolerance analysis

    // E24 near the listing's 414.22 and 713.36 pF, by hand: 430 (ratio 1.038 against 390's
    // 1.062) and 680 (1.049 against 750's 1.051). E12 near 1238.18 nH: 1200 (1.032 against
    // 1500's 1.211).
    QTest::newRow("ideal values, 2 and 10 %")
        << int(ESeries::None) << int(ESeries::None) << 2.0 << 10.0
        << QStringList{",pF,,,,par,C,", ",nH,,,,ser,L,", ",pF,,,,par,C,"}
        << QStringList{",pF,,,2,par,C,", ",nH,,,10,ser,L,", ",pF,,,2,par,C,"};
    QTest::newRow("E24 capacitors and E12 inductors, 5 and 2.5 %")
        << int(ESeries::E24) << int(ESeries::E12) << 5.0 << 2.5
        << QStringList{",pF,430,E24,,par,C,", ",nH,1200,E12,,ser,L,", ",pF,680,E24,,par,C,"}
        << QStringList{",pF,430,E24,5,par,C,", ",nH,1200,E12,2.5,ser,L,", ",pF,680,E24,5,par,C,"};
    QTest::newRow("E24 capacitors alone, 0 %")
        << int(ESeries::E24) << int(ESeries::None) << 0.0 << 0.0
        << QStringList{",pF,430,E24,,par,C,", ",nH,,,,ser,L,", ",pF,680,E24,,par,C,"}
        << QStringList{",pF,430,E24,0,par,C,", ",nH,,,0,ser,L,", ",pF,680,E24,0,par,C,"};
}

void ResponseWindowTest::savesPartsListWithSeriesAndTolerances() {
    QFETCH(int, capacitorSeries);
    QFETCH(int, inductorSeries);
    QFETCH(double, capacitorPercent);
    QFETCH(double, inductorPercent);
    QFETCH(QStringList, withoutRun);
    QFETCH(QStringList, afterRun);

    // The README's 5-element 0.1 dB low pass at 10 MHz and 50 ohms: 414.22, 1238.18 and
    // 713.36, each written to every digit of the design.
    w().generate("5", "0.1");
    w().design();
    openresponse();
    if (ESeries(capacitorSeries) != ESeries::None) chooseseries("CapacitorSeriesBox", ESeries(capacitorSeries));
    if (ESeries(inductorSeries) != ESeries::None) chooseseries("InductorSeriesBox", ESeries(inductorSeries));
    const double listed[] = {414.22, 1238.18, 713.36};
    const auto verifylist = [&](const QString& file, const QStringList& endings) {
        const QList<QByteArray> rows = filebytes(file).split('\n');
        QCOMPARE(rows.size(), 1 + 5 + 2 + 1);  // header, elements, RS and RL, the empty text after the last "\n"
        QCOMPARE(rows[0], QByteArray("designator,part,value,unit,standard_value,series,tolerance_pct,connection,branch,note"));
        for (int k = 0; k < 3; ++k) {
            const QList<QByteArray> cells = rows[k + 1].split(',');
            QCOMPARE(cells[0], QByteArray(k % 2 == 0 ? "C" : "L") + QByteArray::number(k + 1));
            QVERIFY2(cells[2].size() > 12, rows[k + 1].constData());  // every digit, not the listing's two decimals
            QVERIFY2(std::abs(cells[2].toDouble() - listed[k]) < 0.005, rows[k + 1].constData());
            QVERIFY2(rows[k + 1].endsWith(endings[k].toUtf8()), rows[k + 1].constData());
        }
        QCOMPARE(rows[6], QByteArray("RS,res,50,ohm,,,,ser,,"));
        QCOMPARE(rows[7], QByteArray("RL,res,50,ohm,,,,par,,"));
    };

    QString dialogName;
    QStringList fileTypes;
    savethrough("SavePartsListButton", path("parts"), &dialogName, nullptr, &fileTypes);
    QCOMPARE(dialogName, QStringLiteral("SavePartsListDialog"));
    QCOMPARE(fileTypes, QStringList{QStringLiteral("CSV file (*.csv)")});  // as the sweep's dialog names it
    QCOMPARE(control<QLabel>("StatusLabel")->text(), "Parts list saved as " + path("parts.csv"));
    verifylist(path("parts.csv"), withoutRun);
    // And the purchase list beside it, as tarvo-cli --bom writes it.
    QCOMPARE(filebytes(path("parts-purchase.csv")).split('\n').first(),
             QByteArray("part,value,unit,series,tolerance,tolerance_unit,quantity,designators"));

    // The tolerance window writes its settings here when the user clicks Run.
    ToleranceSettings run;
    run.capacitorTolerancePercent = capacitorPercent;
    run.inductorTolerancePercent = inductorPercent;
    settings()->settolerance(run);
    // The dialog starts at the last parts list saved.
    QString startName;
    savethrough("SavePartsListButton", path("after.csv"), nullptr, &startName);
    QCOMPARE(startName, QStringLiteral("parts.csv"));
    verifylist(path("after.csv"), afterRun);
}

void ResponseWindowTest::fileThatCannotBeWrittenShowsTheErrorBox_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");

    QTest::newRow("Touchstone file") << "SaveTouchstoneButton" << "missing/filter.s2p";
    QTest::newRow("parts list") << "SavePartsListButton" << "missing/parts.csv";
}

void ResponseWindowTest::fileThatCannotBeWrittenShowsTheErrorBox() {
    QFETCH(QString, button);
    QFETCH(QString, name);

    w().generate("5", "0.1");
    w().design();
    openresponse();
    SeenBox box;
    ModalScript script({savedialogenter(folder_->filePath(name)), noteandclickok(box)});
    QTest::mouseClick(control<QPushButton>(qPrintable(button)), Qt::LeftButton);
    QVERIFY(script.finished());
    QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
    QCOMPARE(box.icon, int(QMessageBox::Critical));
    QCOMPARE(box.text, QStringLiteral("Invalid filename."));
    QVERIFY(QDir(folder_->path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    QVERIFY(control<QLabel>("StatusLabel")->text().isEmpty());
}

void ResponseWindowTest::exportsTheNetlistThroughItsDialog() {
    // The documented design whose circuit file lists C1 581.174742471189 pF, L2
    // 1037.36780446593 nH, C3 823.278195346702 pF, L4 732.306491312452 nH and a
    // source of 25.2009056071034 ohms; never opened the response window.
    w().generate("4", "0.5");
    w().design();
    SeenBox confirmation;
    QString startName;
    {
        ModalScript script({savedialogenter(path("lp4"), &startName), noteandclickok(confirmation)});
        action("ExportSPICEnetlist1")->trigger();
        QVERIFY(script.finished());
        QVERIFY(script.unexpected().isEmpty());
    }
    QVERIFY(!responsewindow());
    QCOMPARE(startName, QString());
    QCOMPARE(confirmation.icon, int(QMessageBox::NoIcon));
    QCOMPARE(confirmation.title, QStringLiteral("Tarvo"));
    QCOMPARE(confirmation.text,
             QStringLiteral("SPICE netlist saved for ngspice; \"ngspice -b lp4.cir\" writes S21 in dB to lp4-s21.data"));

    const QString netlist = QString::fromUtf8(filebytes(path("lp4.cir")));
    const QStringList lines = netlist.split(u'\n');
    const auto linestarting = [&lines](const QString& start) {
        for (const QString& line : lines) {
            if (line.startsWith(start)) return line;
        }
        return QString();
    };
    QVERIFY(linestarting("C1 load 0 581.17474247118").endsWith("p"));
    QVERIFY(linestarting("L2 ").contains(" 1037.3678044659"));
    QVERIFY(linestarting("C3 ").contains(" 823.27819534670"));
    QVERIFY(linestarting("L4 ").contains(" 732.30649131245"));
    QVERIFY(linestarting("Rsource ").contains(" 25.200905607103"));
    QCOMPARE(linestarting("Rload "), QStringLiteral("Rload load 0 50"));
    // The loss of L2 at Q 250: 2π · 10 MHz · 1037.36780446593 nH / 250.
    const double lossOhms = 2 * std::numbers::pi * 10e6 * 1037.36780446593e-9 / 250;
    const QStringList loss = linestarting("RLOSS2 ").split(u' ');
    QVERIFY(std::abs(loss.last().toDouble() / lossOhms - 1) < 1e-12);
    // The default span of a low pass: 1001 points from 0 to 3 · 10 MHz.
    QCOMPARE(linestarting(".ac "), QStringLiteral(".ac lin 1001 0meg 30meg"));
    QVERIFY(lines.contains(QStringLiteral("wrdata lp4-s21.data s21_db")));
    QCOMPARE(netlist.toStdString(), spicenetlist(ladderfromdesign(w().state, 250.0L),
                                                 {0, 30, kDefaultSweepPoints, FrequencyScale::Linear},
                                                 "lp4-s21.data"));

    // The dialog starts at the last export; replacing it asks first; a cancel writes nothing.
    QString question;
    QString secondStart;
    {
        ModalScript script({savedialogenter(path("lp4.cir"), &secondStart), answeryes(question),
                            noteandclickok(confirmation)});
        action("ExportSPICEnetlist1")->trigger();
        QVERIFY(script.finished());
    }
    QCOMPARE(secondStart, QStringLiteral("lp4.cir"));
    QVERIFY2(question.contains(QStringLiteral("lp4.cir")), qPrintable(question));
    {
        ModalScript script({savedialogcancel()});
        action("ExportSPICEnetlist1")->trigger();
        QVERIFY(script.finished());
        QVERIFY(script.unexpected().isEmpty());
    }
}

void ResponseWindowTest::exportsDescribeTheLadderAnalysed_data() {
    QTest::addColumn<QStringList>("design");   // N, ripple, cutoff MHz, Q; typed as tarvo-cli is given them
    QTest::addColumn<bool>("seriesFirst");
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<int>("capacitorSeries");  // ESeries
    QTest::addColumn<int>("inductorSeries");
    QTest::addColumn<QString>("span");         // "start stop points" entered, or empty for the default
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<QString>("seriesLine");   // the netlist's second line, or empty for none

    const QStringList lowPass{"5", "0.1", "10", "250"};
    QTest::newRow("no series: the ideal ladder, as before")
        << lowPass << false << false << int(ESeries::None) << int(ESeries::None) << QString() << false
        << QString();
    QTest::newRow("E24 capacitors and E12 inductors: the dashed ladder")
        << lowPass << false << false << int(ESeries::E24) << int(ESeries::E12) << QString() << false
        << "* Standard values: capacitors E24, inductors E12";
    QTest::newRow("E12 inductors alone, even Chebyshev high pass, series first, Q 50")
        << QStringList{"4", "0.5", "25", "50"} << true << true << int(ESeries::None) << int(ESeries::E12)
        << QString() << false << "* Standard values: capacitors ideal, inductors E12";
    QTest::newRow("E24 and E12 over an entered logarithmic span")
        << lowPass << false << false << int(ESeries::E24) << int(ESeries::E12) << "1 40 57" << true
        << "* Standard values: capacitors E24, inductors E12";
}

void ResponseWindowTest::exportsDescribeTheLadderAnalysed() {
    QFETCH(QStringList, design);
    QFETCH(bool, seriesFirst);
    QFETCH(bool, highPass);
    QFETCH(int, capacitorSeries);
    QFETCH(int, inductorSeries);
    QFETCH(QString, span);
    QFETCH(bool, logarithmic);
    QFETCH(QString, seriesLine);

    // The window: the design typed into the main window, the series and span chosen in the
    // response window, the sweep saved there and the netlist exported from the menu.
    designwith(qPrintable(design[0]), qPrintable(design[1]), qPrintable(design[2]), "50", seriesFirst, highPass,
               qPrintable(design[3]));
    openresponse();
    const StandardValueChoice choice{ESeries(capacitorSeries), ESeries(inductorSeries)};
    if (choice.capacitorSeries != ESeries::None) chooseseries("CapacitorSeriesBox", choice.capacitorSeries);
    if (choice.inductorSeries != ESeries::None) chooseseries("InductorSeriesBox", choice.inductorSeries);
    const QStringList entered = span.split(u' ', Qt::SkipEmptyParts);
    if (!entered.isEmpty()) enterspan(qPrintable(entered[0]), qPrintable(entered[1]), qPrintable(entered[2]));
    if (logarithmic) QTest::mouseClick(control<QCheckBox>("LogarithmicBox"), Qt::LeftButton);
    QVERIFY(QDir(folder_->path()).mkpath(QStringLiteral("window")));
    QVERIFY(QDir(folder_->path()).mkpath(QStringLiteral("cli")));
    QStringList fileTypes;
    savethrough("SaveSweepButton", path("window/lp.csv"), nullptr, nullptr, &fileTypes);
    QCOMPARE(fileTypes, QStringList{QStringLiteral("CSV file (*.csv)")});  // as the parts list's dialog names it
    {
        SeenBox confirmation;
        ModalScript script({savedialogenter(path("window/lp.cir")), noteandclickok(confirmation)});
        action("ExportSPICEnetlist1")->trigger();
        QVERIFY(script.finished());
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join(", ")));
    }
    const QByteArray windowCsv = filebytes(path("window/lp.csv"));
    const QByteArray windowNetlist = filebytes(path("window/lp.cir"));

    // tarvo-cli on the same design, series and sweep, as a script runs it. The netlist
    // names its data file after itself, so both netlists are called lp.cir.
    QStringList arguments{"--decimal-separator", ".", "--n", design[0], "--ripple", design[1],
                          "--cutoff", design[2], "--load", "50", "--q", design[3]};
    if (seriesFirst) arguments << "--series";
    if (highPass) arguments << "--highpass";
    if (choice.capacitorSeries != ESeries::None) {
        arguments << "--c-series" << QString::fromLatin1(seriesname(choice.capacitorSeries).data());
    }
    if (choice.inductorSeries != ESeries::None) {
        arguments << "--l-series" << QString::fromLatin1(seriesname(choice.inductorSeries).data());
    }
    if (!entered.isEmpty()) {
        arguments << "--fstart" << entered[0] << "--fstop" << entered[1] << "--points" << entered[2];
    }
    if (logarithmic) arguments << "--log";
    arguments << "--response" << path("cli/lp.csv") << "--spice" << path("cli/lp.cir");
    const QString cliFailure = runtoend(QStringLiteral(TARVO_CLI_PATH), arguments, path("cli"));
    QVERIFY2(cliFailure.isEmpty(), qPrintable(cliFailure));
    QCOMPARE(windowCsv, filebytes(path("cli/lp.csv")));
    QCOMPARE(windowNetlist, filebytes(path("cli/lp.cir")));

    // What the files hold, apart from tarvo-cli: the sweep is the curve drawn for the
    // ladder analysed, dashed with a series and solid without, point for point; the
    // netlist's header names the series, or nothing with none.
    const QList<QPointF> drawn = curve(choice.anychosen() ? "S21Standard" : "S21");
    const QList<QByteArray> rows = windowCsv.split('\n');
    QCOMPARE(rows.size(), 1 + drawn.size() + 1);  // header, points, the empty text after the last "\n"
    QCOMPARE(rows[0], QByteArray(kResponseCsvHeader));
    for (qsizetype k = 0; k < drawn.size(); ++k) {
        const QList<QByteArray> cells = rows[k + 1].split(',');
        const double frequencyX = logarithmic ? std::log10(cells[0].toDouble()) : cells[0].toDouble();
        QVERIFY2(frequencyX == drawn[k].x() && cells[1].toDouble() == drawn[k].y(), rows[k + 1].constData());
    }
    const QList<QByteArray> netlistLines = windowNetlist.split('\n');
    QCOMPARE(netlistLines[1].startsWith("* Standard values"), !seriesLine.isEmpty());
    if (!seriesLine.isEmpty()) QCOMPARE(QString::fromUtf8(netlistLines[1]), seriesLine);
    if (!choice.anychosen()) {
        // With no series the files are those the window wrote before series existed: the
        // ideal ladder's sweep and netlist, byte for byte.
        const Ladder ideal = ladderfromdesign(w().state, design[3].toDouble());
        const SweepSpan defaultSweep = defaultspan(ideal);
        QCOMPARE(windowCsv.toStdString(), responsecsv(sweepresponse(ideal, defaultSweep)));
        QCOMPARE(windowNetlist.toStdString(), spicenetlist(ideal, defaultSweep, "lp-s21.data"));
    }

    // ngspice on the window's netlist against the curve drawn, within 0.01 dB at every
    // frequency. A logarithmic sweep runs in ngspice at whole points per decade, on other
    // frequencies than the window's: only the linear rows are compared.
    if (logarithmic) return;
    const QString ngspiceFailure =
        runtoend(QStringLiteral(TARVO_NGSPICE), {QStringLiteral("-b"), QStringLiteral("lp.cir")}, path("window"));
    QVERIFY2(ngspiceFailure.isEmpty(), qPrintable(ngspiceFailure));
    const QList<QPointF> measured = ngspicedata(path("window/lp-s21.data"));
    QCOMPARE(measured.size(), drawn.size());
    double largestDb = 0;
    for (qsizetype k = 0; k < measured.size(); ++k) {
        QVERIFY2(std::abs(measured[k].x() / 1e6 - drawn[k].x()) <= 1e-9 * drawn.last().x(),
                 qPrintable(QString::number(measured[k].x(), 'g', 17)));
        largestDb = std::max(largestDb, std::abs(measured[k].y() - drawn[k].y()));
    }
    qInfo("ngspice against the curve drawn: largest difference %.3g dB over %lld points", largestDb,
          static_cast<long long>(measured.size()));
    QVERIFY2(largestDb <= 0.01, qPrintable(QString::number(largestDb, 'g', 6)));
}

void ResponseWindowTest::exportUsesTheWindowsSpan() {
    w().generate("5", "0.1");
    w().design();
    openresponse();
    enterspan("2", "40", "77");
    {
        SeenBox confirmation;
        ModalScript script({savedialogenter(path("span.sp")), noteandclickok(confirmation)});
        action("ExportSPICEnetlist1")->trigger();
        QVERIFY(script.finished());
    }
    QVERIFY(filebytes(path("span.sp")).contains("\n.ac lin 77 2meg 40meg\n"));

    // A span from 0 stays through a change to high pass, which has no response at 0 MHz:
    // the window tells so in place of the plot, and the export refuses before any dialog.
    enterspan("0", "40", "77");
    QTest::mouseClick(w().main<QRadioButton>("RadioButton4"), Qt::LeftButton);
    w().design();
    QCOMPARE(chart()->title(), QStringLiteral("This design cannot be drawn"));
    QVERIFY(curve("S21").isEmpty());
    QVERIFY(!control<QPushButton>("SaveSweepButton")->isEnabled());
    QVERIFY(!control<QPushButton>("SaveTouchstoneButton")->isEnabled());
    // The parts list needs no sweep.
    QVERIFY(control<QPushButton>("SavePartsListButton")->isEnabled());
    QCOMPARE(errorboxof([this] { action("ExportSPICEnetlist1")->trigger(); }),
             QStringLiteral("A high-pass ladder has no response at 0 MHz."));
}

void ResponseWindowTest::exportThatCannotBeWrittenShowsTheErrorBox() {
    QCOMPARE(errorboxof([this] { action("ExportSPICEnetlist1")->trigger(); }),
             QStringLiteral("There is no design to export yet: click Design Filter in the main window or Design in the Filter Designer first."));
    // A Q that reads as a number names a loss; one of 0 names none a part could have.
    w().generate("5", "0.1");
    typeinto(edit("Edit7"), QStringLiteral("0"));
    w().design();
    QCOMPARE(errorboxof([this] { action("ExportSPICEnetlist1")->trigger(); }),
             QStringLiteral("The inductor Q must be above 0."));
    QVERIFY(QDir(folder_->path()).isEmpty());
}

QTEST_MAIN(ResponseWindowTest)
#include "response_window_test.moc"
