#include "core/ProgramModules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <map>
#include <memory>
#include <mutex>

namespace
{

std::mutex lock;
QStringList dirsForTests;
// By file, never unloaded.
std::map<QString, std::unique_ptr<QLibrary>> loaded;

// The executable's real folder, also before the application object exists.
QString programDir()
{
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return QFileInfo(self.canonicalFilePath()).absolutePath();
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return dir.isEmpty() ? QString() : QFileInfo(dir).canonicalFilePath();
}

// The build folder is searched only by programs inside it (the program and
// the tests), never by an installed program, which might otherwise load
// whatever sits at a path that existed on the build machine.
bool runsInBuildTree(const QString& dir)
{
    const QString buildRoot = QFileInfo(QStringLiteral(KERVALA_BUILD_ROOT)).canonicalFilePath();
    return !dir.isEmpty() && !buildRoot.isEmpty() && (dir == buildRoot || dir.startsWith(buildRoot + u'/'));
}

} // namespace

QStringList ProgramModuleDirs()
{
    {
        std::lock_guard guard(lock);
        if (!dirsForTests.isEmpty())
            return dirsForTests;
    }
    const QString dir = programDir();
    if (dir.isEmpty())
        return {};
    QStringList dirs{QDir::cleanPath(dir + QStringLiteral("/../" KERVALA_MODULE_LIBDIR "/kervala"))};
    if (runsInBuildTree(dir))
        dirs << QStringLiteral(KERVALA_BUILD_MODULE_DIR);
    return dirs;
}

void SetProgramModuleDirs(const QStringList& dirs)
{
    std::lock_guard guard(lock);
    dirsForTests = dirs;
}

void* ProgramModuleEntry(const QString& module, const char* entry, QString* reason)
{
    const QString fileName = QStringLiteral("lib") + module + QStringLiteral(".so");
    const QStringList dirs = ProgramModuleDirs();
    std::lock_guard guard(lock);
    for (const QString& dir : dirs) {
        const QString path = dir + u'/' + fileName;
        if (!QFileInfo(path).isFile())
            continue;
        auto& library = loaded[path];
        if (!library) {
            library = std::make_unique<QLibrary>(path);
            if (!library->load()) {
                if (reason)
                    *reason = library->errorString();
                loaded.erase(path); // a module replaced later gets another chance
                return nullptr;
            }
        }
        if (void* function = reinterpret_cast<void*>(library->resolve(entry)))
            return function;
        if (reason)
            *reason = QStringLiteral("%1: no entry %2").arg(path, QString::fromLatin1(entry));
        return nullptr;
    }
    if (reason)
        *reason = QStringLiteral("The module %1 was not found in %2")
                      .arg(fileName, dirs.isEmpty() ? QStringLiteral("(no folder)") : dirs.join(u", "));
    return nullptr;
}
