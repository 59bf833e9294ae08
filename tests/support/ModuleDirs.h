#pragma once

#include "core/ProgramModules.h"

// Points the module search at other folders for one test, then back.
struct ModuleDirsForTest {
    explicit ModuleDirsForTest(const QStringList& dirs) { SetProgramModuleDirs(dirs); }
    ~ModuleDirsForTest() { SetProgramModuleDirs({}); }
    ModuleDirsForTest(const ModuleDirsForTest&) = delete;
    ModuleDirsForTest& operator=(const ModuleDirsForTest&) = delete;
};
