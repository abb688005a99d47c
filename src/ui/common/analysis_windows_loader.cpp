#include "ui/common/analysis_windows_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <map>

#include "analysis/ladder.h"
#include "ui/common/analysis_windows_factory.h"

namespace tarvo {
namespace {

AnalysisWindowsFactory* linkedFactory = nullptr;

std::string nativepath(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

}  // namespace

QStringList analysispluginfiles(const QString& programFolder) {
    const QDir folder(programFolder);
    return {QDir::cleanPath(folder.filePath(QStringLiteral(TARVO_ANALYSIS_PLUGIN_FILE))),
            QDir::cleanPath(folder.filePath(QStringLiteral(TARVO_ANALYSIS_PLUGIN_FOLDER "/" TARVO_ANALYSIS_PLUGIN_FILE)))};
}

AnalysisWindowsFactory& loadanalysiswindows(const QString& programFolder) {
    // One factory per plugin file: a program that asks again gets the same one.
    static std::map<QString, AnalysisWindowsFactory*> loaded;
    const QStringList candidates = analysispluginfiles(programFolder);
    QString path;
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        throw AnalysisError("The analysis windows are missing: neither " + nativepath(candidates.at(0)) + " nor " +
                            nativepath(candidates.at(1)) + " exists");
    }
    if (const auto found = loaded.find(path); found != loaded.end()) return *found->second;

    QPluginLoader loader(path);
    // Every symbol now, so that one the program lacks fails here, with its name, and not
    // later in the middle of a window.
    loader.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    QObject* const root = loader.instance();
    if (!root) {
        throw AnalysisError("The analysis windows could not be loaded from " + nativepath(path) + ": " +
                            loader.errorString().toStdString());
    }
    auto* const factory = qobject_cast<AnalysisWindowsFactory*>(root);
    if (!factory) {
        throw AnalysisError("The analysis windows in " + nativepath(path) +
                            " do not fit this version of the program: reinstall it with its plugin");
    }
    loaded.emplace(path, factory);
    return *factory;
}

void uselinkedanalysiswindows(AnalysisWindowsFactory& factory) { linkedFactory = &factory; }

AnalysisWindowsFactory& analysiswindowsfactory() {
    if (linkedFactory) return *linkedFactory;
    return loadanalysiswindows(QCoreApplication::applicationDirPath());
}

}  // namespace tarvo
