/*
 * Ties a pass to an object's lifetime, so early returns end it too, and forwards everything to the
 * process's resolver.
 */
#include "platform/files/directory_cache.h"

#include "platform/files/path_resolver.h"

namespace zpm {

DirectoryPass::DirectoryPass() { ProcessPathResolver().BeginPass(); }

DirectoryPass::~DirectoryPass() { ProcessPathResolver().EndPass(); }

void DistrustDirectoryListings() { ProcessPathResolver().Distrust(); }

void ForgetDirectoryListings() { ProcessPathResolver().Forget(); }

}  // namespace zpm
