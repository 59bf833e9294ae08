#pragma once

#include <QString>

// Which folder the program treats as its own (kervala.mdb, config/, Err.log):
// the folder given with --dir; else the executable's folder when the program
// may write there (a build folder, a copy on a share); else the per-user data
// folder (an installed program in /usr/bin).
QString ChooseProgramDir(const QString& givenDir, const QString& executableDir, bool executableDirWritable,
                         const QString& userDataDir);

// Whether a file can be created in the folder (tries one; permission bits
// alone miss read-only mounts and ACLs).
bool IsWritableDir(const QString& dir);

// A new database file: an empty store, or with demoTools demo tools and a
// history of movements so that every page has rows. Returns an error text.
QString CreateStoreFile(const QString& path, int demoTools);

// A first start in a folder: no database and no settings there yet. Creates the
// folder and an empty store (demoTools demo tools when asked) so the program
// opens on it as scripts/run does for the build folder. Returns an error
// text, empty when nothing had to be done or it worked.
QString PrepareFirstStart(const QString& dir, int demoTools);
