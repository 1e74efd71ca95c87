// The nodelist update: after each inbound scan, new nodelists and nodelist difference
// files in the inbound directories (or put into the Nodelist directory by hand), by
// the base names of NODELIST.MGR, start the "Upd nodelist" utility, never while a
// mailer task is in a mail session.
#pragma once

#include <string>
#include <string_view>

#include "manager/context/manager_context.h"

namespace zpm {

// The base name an entry's field names, trimmed and upper-cased; empty when there is
// nothing to search for, or when the name holds a drive or a directory, which would
// take the search out of the inbound directory.
std::string SearchBaseName(std::string_view field);

// Searches the inbound directories for every entry's nodelist and difference files,
// and the Nodelist directory for such files that its index does not hold yet, and
// runs the updater once when any were found. Does nothing while a node is in a
// mail session, while ZPNOLIST.MGR exists or when NODELIST.MGR had no entries.
void UpdateNodelists(ManagerContext& context);

// Connects hooks.nodelist_search to UpdateNodelists.
void ConnectNodelistUpdate(ManagerContext& context);

}  // namespace zpm
