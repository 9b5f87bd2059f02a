#pragma once
// Checks the program makes before a run on the places it will write to (the data folder,
// screenshot files and folders), so a bad place is a bad setting at start, with the
// operating system's reason, instead of a failure found after the run.

#include <filesystem>
#include <optional>
#include <string>

namespace hexdrop {

// Makes `folder` (and its parents) when missing, then proves it takes a new file by creating
// and removing an empty one (a permission bit alone does not tell, e.g. on a read-only file
// system or for root). Nothing else is left behind. Returns why it cannot be used, e.g.
// "'/x' is not a folder" or "cannot write in '/x': Permission denied"; nullopt when it can.
std::optional<std::string> WritableFolderProblem(const std::filesystem::path& folder);

// For a file the program will (re)write: its folder passes WritableFolderProblem, and a file
// already there is not a folder and opens for writing (it is not changed).
std::optional<std::string> WritableFileProblem(const std::filesystem::path& file);

}  // namespace hexdrop
