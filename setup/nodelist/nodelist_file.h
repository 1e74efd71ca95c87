// NODELIST.MGR as the nodelist manager changes it: the fixed first entry, entries
// written at their place, and the removal of an entry.
#pragma once

#include <string>
#include <vector>

#include "foundation/records/nodelist_list.h"

namespace zpm {

// The default pair "NODELIST"/"NODEDIFF" with every other byte 0.
NodelistListEntry DefaultNodelistEntry();

// On entry: an existing file gets the default pair as its first entry (one write at
// offset 0); a missing file stays missing.
void FixFirstNodelistEntry(const std::string& file_name);

// The entries of the file, at least the default one.
std::vector<NodelistListEntry> ReadNodelistEntries(const std::string& file_name);

// Writes entry number (1-based) at its offset in one write; a file that does not
// exist is created with the default entry in front. False when it cannot be opened.
bool WriteNodelistEntry(const std::string& file_name, size_t number,
                        const NodelistListEntry& entry);

// Marks entry number (not 1) deleted and packs the file.
bool DeleteNodelistEntry(const std::string& file_name, size_t number);

}  // namespace zpm
