// What a file carries besides its bytes, handed on to the file that replaces it.
#pragma once

#include <sys/stat.h>

#include <string>

// Gives the new file Fd the owner, group, permission bits and extended attributes (access
// control lists among them) of the file From, whose status is St. False when any of them cannot
// be carried over (another user's file, a group the saver is not in, an attribute this file
// system refuses): the file must then be written in place to keep them.
bool CarryMetadata(int Fd, const std::string& From, const struct stat& St);

// The process's file-creation mask, read without changing it.
mode_t CurrentUmask();
