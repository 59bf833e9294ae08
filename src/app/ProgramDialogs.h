#pragma once

class TConfig;
class TUser;
class Tdm1;
class TfrmMain;

// The login, movement and code dialogs are made, as children of the main
// window, the first time a command uses them: a start builds none of them.
// The employee editor is made by the employees page when first needed.
void MakeDialogsWhenFirstUsed(Tdm1& dm, TConfig& config, TUser& user, TfrmMain* window);
// After the main window (and with it every dialog made) is gone.
void ForgetDialogs();
