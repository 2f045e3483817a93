#pragma once
// Whole-file reading and replacing for the program's own small files (zemtest.conf, the
// profile files "Autoflag.ini" and "timer.ini"), and replacing for the report workbooks.
//
// - Reading takes only a regular file of a sane size: a FIFO, a device (/dev/zero) or a huge
//   file would hang the program or eat its memory.
// - Replacing goes through a hidden temporary ".<name>.XXXXXX" beside the file, renamed over
//   it once its data is on disk, so a power loss leaves the old or the new file, each complete
//   (the folder is synced only when the file is new); a write that is cut off (a kill, power
//   lost) leaves such a temporary behind, which remove_stale_temporaries takes away at the next
//   start.
// - A file that may not be written (its owner's write permission is off, as a file made
//   read-only) is left as it is, even for a user who could replace it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

struct FileRead {
    enum class Outcome { Read, Missing, Refused };
    Outcome outcome = Outcome::Missing;
    std::string bytes;    // when Read
    std::string problem;  // when Refused: why, for a maintainer
};

FileRead read_regular_file(const std::filesystem::path& file, std::uintmax_t max_size);

// Replaces `file` by `bytes` (creating it when missing); false, leaving everything as it was,
// when the file may not be written or any step fails.
bool replace_file(const std::filesystem::path& file, std::string_view bytes);

// The same for a file that a writer fills itself: `fill` writes the temporary beside `file`,
// through its open descriptor `fd` or by its path `temp` (a library that takes a file name
// rewrites the same file), and says whether that went well; the data is then flushed before
// the file takes its name. A `fill` that throws leaves the temporary behind: catch inside it.
bool replace_file_with(const std::filesystem::path& file,
                       const std::function<bool(int fd, const std::string& temp)>& fill);

// A fresh temporary beside `file`, named as replace_file names them; its open descriptor (or -1)
// and its path in `temp`.
int make_temporary_beside(const std::filesystem::path& file, std::string& temp);

// Flushes the folder's entries to disk: a name just placed or made in it survives a power cut.
// Best effort: a folder that cannot be opened is left as it is.
void sync_folder(const std::filesystem::path& folder);

// Removes the temporaries that replace_file left beside the named files of `folder`.
void remove_stale_temporaries(const std::filesystem::path& folder,
                              std::initializer_list<std::string_view> file_names);

}  // namespace platform
