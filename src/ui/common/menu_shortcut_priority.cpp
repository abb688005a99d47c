#include "ui/common/menu_shortcut_priority.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QWidget>

namespace tarvo {

MenuShortcutPriority::MenuShortcutPriority(QWidget& window) : QObject(&window), window_(window) {
    for (QLineEdit* field : window.findChildren<QLineEdit*>()) field->installEventFilter(this);
}

bool MenuShortcutPriority::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* command : window_.findChildren<QAction*>()) {
        if (command->isEnabled() && command->shortcut() == pressed) {
            // Left unaccepted, the override goes to the shortcut map, which runs the command.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tarvo
