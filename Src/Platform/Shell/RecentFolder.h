// The Recent folder of the Windows directory: one shortcut per document that the desktop has
// recorded as recently used, made afresh from that record whenever the folder is searched.
#pragma once

#include <string>
#include <vector>

#include "../Host/RecentDocuments.h"

namespace vorn::shell {

// Brings the Recent folder up to date when linuxFolder is it; a search of any other folder
// costs one comparison.
void refreshIfRecentFolder(const std::string& linuxFolder);

// Makes folder hold exactly one "<name>.lnk" per document, named after the document's file and
// dated (written, and so created) when it was last used; of two documents with one name the
// later used. Links that are already right are left as they are; other files are not touched.
// False when the folder cannot be made.
bool syncRecentFolder(const std::string& folder,
                      const std::vector<host::RecentDocument>& documents);

}  // namespace vorn::shell
