#include "ui/common/window_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo {
namespace {

template <class Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

}  // namespace

QPushButton* createbutton(QWidget& parent, const char* name, const QString& caption) {
    auto* button = named(new QPushButton(caption, &parent), name);
    button->setAutoDefault(false);
    return button;
}

QCheckBox* createcheckbox(QWidget& parent, const char* name, const QString& caption, bool checked) {
    auto* box = named(new QCheckBox(caption, &parent), name);
    box->setChecked(checked);
    return box;
}

QRadioButton* createradiobutton(QWidget& parent, const char* name, const QString& caption, bool checked) {
    auto* radio = named(new QRadioButton(caption, &parent), name);
    radio->setChecked(checked);
    return radio;
}

QLineEdit* createedit(QWidget& parent, const char* name, int widthPixels) {
    auto* edit = named(new QLineEdit(&parent), name);
    edit->setFixedWidth(widthPixels);
    return edit;
}

QComboBox* createcombobox(QWidget& parent, const char* name, const QStringList& items) {
    auto* list = named(new QComboBox(&parent), name);
    list->addItems(items);
    return list;
}

QLabel* createlabel(QWidget& parent, const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption, &parent);
    if (buddy) label->setBuddy(buddy);
    return label;
}

QLabel* createtextlabel(QWidget& parent, const char* name) {
    auto* label = named(new QLabel(&parent), name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* createstatuslabel(QWidget& parent, const char* name) {
    QLabel* label = createtextlabel(parent, name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* createresultlabel(QWidget& parent, const char* name, const QFont& font) {
    QLabel* label = createstatuslabel(parent, name);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

void setlabelcolour(QLabel& label, const std::optional<QColor>& colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText,
                     colour.value_or(label.parentWidget()->palette().color(QPalette::WindowText)));
    label.setPalette(palette);
}

QGroupBox* creategroup(QWidget& parent, const QString& title, QWidget* content) {
    auto* group = new QGroupBox(title, &parent);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

void setupresulttable(QTableWidget& table, const QStringList& headers) {
    table.setHorizontalHeaderLabels(headers);
    table.verticalHeader()->hide();
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table.horizontalHeader()->setStretchLastSection(true);
}

void setcompactrows(QTableWidget& table) {
    table.verticalHeader()->setDefaultSectionSize(table.fontMetrics().height() + 6);
}

QTableWidgetItem* createtablecell(const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

void showinfront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace tarvo
