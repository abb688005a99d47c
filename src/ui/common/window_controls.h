#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class QCheckBox;
class QComboBox;
class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace tarvo {

// The controls of the windows laid out by Qt's layouts, made alike. Each control is a
// child of `parent`, which owns it, and gets `name` as its object name: the name the
// window's code gives it (StatusLabel, RunButton), by which the tests find it. Captions
// may carry an "&" before the letter of their Alt key.

// A push button that Enter never presses: Enter in a field belongs to the field (it
// applies what was typed), and Space presses the focused button.
QPushButton* createbutton(QWidget& parent, const char* name, const QString& caption);

QCheckBox* createcheckbox(QWidget& parent, const char* name, const QString& caption, bool checked);

// A radio button; the buttons with one parent are exclusive, so a group of choices is a
// group box or a widget of their own.
QRadioButton* createradiobutton(QWidget& parent, const char* name, const QString& caption, bool checked);

// An empty text field `widthPixels` wide.
QLineEdit* createedit(QWidget& parent, const char* name, int widthPixels);

// A list to choose from, holding `items` in order, the first chosen.
QComboBox* createcombobox(QWidget& parent, const char* name, const QStringList& items);

// A caption without a name of its own; with a buddy, its Alt key moves the focus there.
QLabel* createlabel(QWidget& parent, const QString& caption, QWidget* buddy = nullptr);

// A label for text that the window writes (a value, a message): shown as plain text,
// never read as rich text, whatever it holds.
QLabel* createtextlabel(QWidget& parent, const char* name);

// A plain-text label whose text the user can select and copy: what a window reports,
// such as the file it saved or why something cannot be done.
QLabel* createstatuslabel(QWidget& parent, const char* name);

// A selectable plain-text label in `font`, wrapped at word breaks to the label's width:
// a result of several words that must not widen the window.
QLabel* createresultlabel(QWidget& parent, const char* name, const QFont& font);

// Shows `label`'s text in `colour` (kPassColour, kFailColour), or with nothing in the
// text colour of its parent, as the other labels there.
void setlabelcolour(QLabel& label, const std::optional<QColor>& colour);

// A group box titled `title` around `content`.
QGroupBox* creategroup(QWidget& parent, const QString& title, QWidget* content);

// Makes `table` a table of results: `headers` over its columns, no row headers, cells
// that cannot be edited, each column as wide as its contents and the last one taking the
// room left. How rows are selected is the caller's to choose.
void setupresulttable(QTableWidget& table, const QStringList& headers);

// Rows one line of text high with a little room, so that a table of many rows shows them
// all at once.
void setcompactrows(QTableWidget& table);

// A cell of a result table: a number right-aligned, so that its digits line up, a text left.
QTableWidgetItem* createtablecell(const QString& text, bool number);

// Shows a window, in front of the others and active.
void showinfront(QWidget& window);

}  // namespace tarvo
