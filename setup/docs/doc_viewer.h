// The documentation viewer behind F1/Alt-H: ZPMGR.DOC in a full-screen window,
// opened at a section, with scrolling, paging, find and go to page.
#pragma once

#include <string>
#include <string_view>

#include "foundation/ui/screen.h"
#include "setup/docs/doc_index.h"

namespace zpm {

// Opens the viewer with the index home + ZPM_DOC.IDX, building it when it is
// missing, empty or stale; on failure the error message instead. help_text is
// shown on the help line afterwards.
void ViewDocumentation(Screen& screen, const std::string& home, DocSection section,
                       std::string_view help_text);

}  // namespace zpm
