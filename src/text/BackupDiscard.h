// Removing the previous backup before a save makes a new one.
#pragma once

#include <string>

// Removes the file BackupName if there is one; raises "Can't delete old backup file %s" when it
// cannot be removed. Freeing a large file takes about as long as writing it, so a large one is
// only renamed aside here and deleted by a background process: the save does not wait for it.
void DiscardOldBackup(const std::string& BackupName);
