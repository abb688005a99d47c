#pragma once

#include <QObject>

class QWidget;

namespace tarvo {

// Lets the shortcuts of `window`'s menu commands reach them while one of its text fields
// has the focus. A field claims some control keys for itself on X11 (Ctrl+D deletes the
// character after the cursor there, as in Emacs), which would leave "&Filter Designer..."
// (Ctrl+D) dead whenever the focus is in a field: that is, nearly always in the main window
// (and in the Filter Designer, whose File menu has Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+W).
// Only the keys of the window's own commands are let through; every other key stays the
// field's. Installs itself on every QLineEdit of the window now; the window owns it.
class MenuShortcutPriority : public QObject {
public:
    explicit MenuShortcutPriority(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
};

}  // namespace tarvo
