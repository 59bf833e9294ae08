/*
 * Points the global pointers at the owned objects for their lifetime and nulls them again on
 * destruction.
 */
#include "app/ProgramObjects.h"

ProgramObjects::ProgramObjects()
{
    ::Config = &Config;
    ::dm1 = &dm1;
    ::CurrentUser = &CurrentUser;
}

ProgramObjects::~ProgramObjects()
{
    ::CurrentUser = nullptr;
    ::dm1 = nullptr;
    ::Config = nullptr;
}
