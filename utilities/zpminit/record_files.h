// The record files of an installation as the writer provides them: each with the
// check that a kept copy still reads as valid, and the writing of a new one.
#pragma once

#include <vector>

#include "utilities/zpminit/installation_plan.h"
#include "utilities/zpminit/installation_writer.h"
#include "utilities/zpminit/path_store.h"

namespace zpm::init {

// BL.SYS, SETUP.MGR, EVENT.MGR, SEMAFORE.MGR and NODELIST.MGR, in that order. The
// records are made now (handing out drive letters in store); the files hold them.
std::vector<InstallationFile> RecordFiles(const InstallationPlan& plan, PathStore& store);

}  // namespace zpm::init
