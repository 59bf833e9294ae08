#pragma once

#include <QString>
#include <QStringList>

// The parts of the program that need heavy libraries (camera, phone server,
// spreadsheet writers) live in loadable modules, opened the first time they
// are used, so that starting the program does not load and bind those
// libraries.

// The entry function of the named module ("kervala_camera"), loading it on
// first use; null with the reason when the module is missing or broken.
// A loaded module stays loaded until the program ends, as objects it made
// may still be alive. Safe from any thread.
void* ProgramModuleEntry(const QString& module, const char* entry, QString* reason);

template <class Function>
Function ProgramModuleFunction(const QString& module, const char* entry, QString* reason)
{
    return reinterpret_cast<Function>(ProgramModuleEntry(module, entry, reason));
}

// The folders searched, in order: the installed library folder beside the
// program's, then the build tree when the program runs from inside it.
QStringList ProgramModuleDirs();

// Tests point the search at other folders (an empty list restores the default).
void SetProgramModuleDirs(const QStringList& dirs);
