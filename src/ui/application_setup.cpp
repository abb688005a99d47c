#include "ui/application_setup.h"

#include <QApplication>

#include "ui/program_icon.h"
#include "ui/program_title.h"

namespace tarvo {

void setupapplication() {
    QApplication::setApplicationDisplayName(programtitle(QCoreApplication::applicationFilePath()));
    QApplication::setWindowIcon(programicon());
}

}  // namespace tarvo
