#pragma once

#include "core/TConfig.h"
#include "data/TUser.h"
#include "data/Tdm1.h"

// The data module, the settings and the logged-in user, owned by the program
// entry for the whole run and handed to the windows by reference. While it
// lives, the pointers dm1, Config and CurrentUser name these objects for the
// code that still reaches them that way (the database connection step and
// the language of messages among them).
class ProgramObjects
{
public:
    // The settings open config/config.ini, so the program folder is settled first.
    ProgramObjects();
    ~ProgramObjects();
    ProgramObjects(const ProgramObjects&) = delete;
    ProgramObjects& operator=(const ProgramObjects&) = delete;

    TConfig Config;
    Tdm1 dm1;
    TUser CurrentUser;
};
