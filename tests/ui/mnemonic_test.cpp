// Every window's keyboard letters: no two commands of one menu share a mnemonic, and no
// two of a window's Alt keys (its menu bar's entries and its controls' captions) share a
// letter. With a letter taken twice, a menu's key only moves between its two commands and
// an Alt key only moves the focus between its two owners: neither is run.
//
// The menus are walked from what each window holds, its menu bar and every menu below it
// at any depth, so a menu or command added later is checked without a change here; a new
// window is a new row of the table.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <functional>
#include <memory>

#include "support/windows/window_fixture.h"

using namespace tarvo::testing;

namespace {

// The letter a caption's "&" gives ("Alt+S"), or an empty text when it gives none.
QString mnemonicof(const QString& caption) { return QKeySequence::mnemonic(caption).toString(); }

// One set of keys that must be distinct: notes each caption's letter and collects, for
// `where`, the captions that take a letter already taken.
class KeySet {
public:
    explicit KeySet(QString where) : where_(std::move(where)) {}

    void note(const QString& caption) {
        const QString key = mnemonicof(caption);
        if (key.isEmpty()) return;
        if (owners_.contains(key)) {
            clashes_ << where_ + ": \"" + owners_[key] + "\" and \"" + caption + "\" share " + key;
        } else {
            owners_[key] = caption;
        }
    }
    QStringList clashes() const { return clashes_; }

private:
    QString where_;
    QMap<QString, QString> owners_;
    QStringList clashes_;
};

// The caption of a menu's command as a user reads it: "&Analysis" reads "Analysis".
QString plain(const QString& caption) { return QString(caption).remove(QRegularExpression(QStringLiteral("&(?!&)"))); }

// Every menu of `window`: each menu below its menu bars at any depth, and any other menu
// it owns (a context menu made once); not the menus of another window it parents.
QList<QMenu*> menusof(QWidget& window) {
    QList<QMenu*> menus;
    QSet<QMenu*> seen;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        if (!menu || seen.contains(menu)) return;
        seen.insert(menu);
        menus << menu;
        for (QAction* command : menu->actions()) walk(command->menu());
    };
    for (QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        if (bar->window() != &window) continue;
        for (QAction* entry : bar->actions()) walk(entry->menu());
    }
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        if (menu->parentWidget() && menu->parentWidget()->window() == &window) walk(menu);
    }
    return menus;
}

}  // namespace

class MnemonicTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Windows> windows_;

    // The window that `command` of the main window shows, found as the one window that
    // was not visible before; the main window itself for no command.
    QWidget* open(const QString& command) {
        if (command.isEmpty()) return windows_->form1.get();
        const QWidgetList before = QApplication::topLevelWidgets();
        QSet<QWidget*> shown;
        for (QWidget* widget : before) {
            if (widget->isVisible()) shown.insert(widget);
        }
        windows_->main<QAction>(qPrintable(command))->trigger();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && !shown.contains(widget) && !qobject_cast<QMenu*>(widget)) return widget;
        }
        return nullptr;
    }

private slots:
    void init() {
        windows_ = std::make_unique<Windows>();
        QVERIFY(windows_->start());
        // A design of the start-up values, so that every window shows what it shows with one.
        QTest::mouseClick(windows_->main<QPushButton>("Button1"), Qt::LeftButton);
        QTest::mouseClick(windows_->main<QPushButton>("Button3"), Qt::LeftButton);
    }
    void cleanup() { windows_.reset(); }

    void noTwoCommandsShareAKey_data();
    void noTwoCommandsShareAKey();
};

void MnemonicTest::noTwoCommandsShareAKey_data() {
    QTest::addColumn<QString>("command");  // the main window's command that shows the window; none for itself
    QTest::addColumn<int>("fewestMenus");  // the menus the window has at least, so that the walk finds them

    QTest::newRow("main window") << QString() << 2;
    QTest::newRow("Frequency Response") << "FrequencyResponse1" << 0;
    QTest::newRow("Schematic") << "Schematic1" << 0;
    QTest::newRow("Tolerance Analysis") << "ToleranceAnalysis1" << 0;
    // Its File menu and the recent documents below it.
    QTest::newRow("Filter Designer") << "FilterDesigner1" << 2;
}

void MnemonicTest::noTwoCommandsShareAKey() {
    QFETCH(QString, command);
    QFETCH(int, fewestMenus);

    QWidget* window = open(command);
    QVERIFY2(window, "the command showed no window");
    const QString name = window->windowTitle();
    QStringList clashes;

    // Each menu's commands among themselves.
    const QList<QMenu*> menus = menusof(*window);
    QVERIFY2(menus.size() >= fewestMenus, qPrintable(QString::number(menus.size())));
    for (QMenu* menu : menus) {
        KeySet commands(name + " > " + plain(menu->title()));
        for (QAction* item : menu->actions()) {
            if (!item->isSeparator()) commands.note(item->text());
        }
        clashes << commands.clashes();
    }

    // The window's Alt keys: its menu bar's entries and its controls.
    KeySet altKeys(name);
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (bar->window() != window) continue;
        for (QAction* entry : bar->actions()) altKeys.note(entry->text());
    }
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) altKeys.note(button->text());
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy()) altKeys.note(label->text());
        if (auto* group = qobject_cast<QGroupBox*>(widget)) altKeys.note(group->title());
    }
    clashes << altKeys.clashes();
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join("; ")));
}

QTEST_MAIN(MnemonicTest)
#include "mnemonic_test.moc"
