#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace scorva {

// Writes a file whole or not at all. On Linux the bytes go into a file with no name in the
// target's folder (O_TMPFILE), which is given the target's name only once it is complete, so
// a killed engine leaves nothing behind. Where the file system cannot do that, a named
// temporary file is used; it carries the writer's process id, and a later write into the
// same folder removes those whose writer is gone. Returns an error text, empty on success.
std::string writeFileAtomically(const std::string& path,
                                const std::function<void(std::ostream&)>& write);

// The named temporary file the fallback uses for path and process id pid.
std::string temporaryNameFor(const std::string& path, long pid);

// Removes the fallback's temporary files in folder whose writing process no longer runs;
// returns how many were removed.
int removeStaleTemporaries(const std::string& folder);

}  // namespace scorva
