#pragma once

#include "core/TConfig.h"
#include "data/TUser.h"
#include "data/Tdm1.h"

// The data module, the settings and the logged-in user, owned by the program
// entry for the whole run and handed to the windows by reference. The
// settings open config/config.ini, so the program folder is settled before
// this is made.
struct ProgramObjects {
    ProgramObjects() = default;
    ProgramObjects(const ProgramObjects&) = delete;
    ProgramObjects& operator=(const ProgramObjects&) = delete;

    TConfig Config;
    Tdm1 dm1;
    TUser CurrentUser;
};
