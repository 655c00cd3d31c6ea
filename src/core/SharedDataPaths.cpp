/*
 * Forms the program's paths from the environment and keeps them in one process-wide State behind a
 * mutex. Readers take a copy through Snapshot, and SetDataDirectory replaces a single field under
 * the same lock. A path read before that call keeps its old value in the caller's hands, so the
 * move has to come first.
 */
#include "core/SharedDataPaths.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace qzo {

namespace {

const QString kVendorFolder = QStringLiteral("Tavix");
const QString kProductFolder = QStringLiteral("QzoLexora");

QString XdgBase(const QProcessEnvironment& environment, const QString& variable, const QString& homePath,
                const QString& fallbackBelowHome)
{
    const QString value = environment.value(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    // cleanPath also removes a doubled slash: home "/home/a/" gives "/home/a/.local/share".
    return QDir::cleanPath(homePath + u'/' + fallbackBelowHome);
}

QString Join(const QString& folder, const QString& name)
{
    return folder + QDir::separator() + name;
}

struct State
{
    QMutex Mutex;
    SharedDataPaths::Paths Paths = SharedDataPaths::Form(QProcessEnvironment::systemEnvironment(), QDir::homePath());
};

// Formed on first use; function-local statics are initialised once even when two threads ask.
State& TheState()
{
    static State state;
    return state;
}

// Returns a copy, so no caller keeps a reference into Paths after the lock is released.
SharedDataPaths::Paths Snapshot()
{
    State& state = TheState();
    QMutexLocker lock(&state.Mutex);
    return state.Paths;
}

}  // namespace

// Works from its arguments alone. State's initialiser calls it, so it must not use TheState or the
// getters: that would re-enter the static while it is being initialised.
SharedDataPaths::Paths SharedDataPaths::Form(const QProcessEnvironment& environment, const QString& homePath)
{
    const QString data = XdgBase(environment, QStringLiteral("XDG_DATA_HOME"), homePath, QStringLiteral(".local/share"));
    const QString state = XdgBase(environment, QStringLiteral("XDG_STATE_HOME"), homePath, QStringLiteral(".local/state"));
    Paths paths;
    paths.DataDirectory = Join(Join(data, kVendorFolder), kProductFolder);
    paths.LocalDataDirectory = Join(Join(state, kVendorFolder), kProductFolder);
    paths.PrintPortPdfPath = Join(paths.LocalDataDirectory, QStringLiteral("QzoLexoraPrint.pdf"));
    paths.PrintServiceLogPath = Join(paths.LocalDataDirectory, QStringLiteral("QzoLexoraPrintService.log"));
    return paths;
}

QString SharedDataPaths::DataDirectory() { return Snapshot().DataDirectory; }
QString SharedDataPaths::LocalDataDirectory() { return Snapshot().LocalDataDirectory; }
QString SharedDataPaths::PrintPortPdfPath() { return Snapshot().PrintPortPdfPath; }
QString SharedDataPaths::PrintServiceLogPath() { return Snapshot().PrintServiceLogPath; }

QString SharedDataPaths::SettingsFilePath()
{
    // Joined anew on each call, so the result follows a moved data folder.
    return Join(DataDirectory(), QStringLiteral("settings.json"));
}

void SharedDataPaths::SetDataDirectory(const QString& path)
{
    State& state = TheState();
    QMutexLocker lock(&state.Mutex);
    // Stored exactly as given, neither cleaned nor made absolute.
    state.Paths.DataDirectory = path;
}

}  // namespace qzo
