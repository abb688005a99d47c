#include "ui/circuit_save_dialog.h"

#include <QFileDialog>
#include <QStringList>

namespace tarvo {

std::optional<QString> runcircuitsavedialog(QWidget* parent, const QString& startPath) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    // Qt's own dialog behaves the same on every desktop and can be driven by the tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromLatin1(kCircuitFileFilter));
    dialog.setDefaultSuffix(QStringLiteral("cir"));
    if (!startPath.isEmpty()) dialog.selectFile(startPath);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.first();
}

}  // namespace tarvo
