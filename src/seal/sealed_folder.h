#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace yanzhou::seal {

// Whether a folder is a sealed one: Sealed.dat is there, whatever else is.
bool IsSealedFolder(const std::string& folder);

// Whether any of the three plain files is there too. A sealed folder the program writes holds
// none of them; one beside Sealed.dat was put there by someone else.
bool HoldsPlainFile(const std::string& folder);

// Sealed.dat's path inside a folder.
std::string SealedFilePath(const std::string& folder);

// The bytes of Sealed.dat, read through at most kMostSealedFileSize + 1 of them: a larger file
// is no sealed file the program wrote and is not read further. Throws NotRegularFileError for
// anything but a regular file, IoError when it cannot be read.
std::vector<std::uint8_t> ReadSealedFile(const std::string& path);

}  // namespace yanzhou::seal
