/*
 * Copies the file into a Blob and clicks a temporary link to it, which makes the browser save it.
 */
#include "backends/web/page_download.hpp"

#include <emscripten.h>

// "/shots/a.png" is offered as "a.png"; the Blob's address stays valid for ten seconds after the
// click.
void offerDownload(const std::filesystem::path& file) {
  // clang-format off
  EM_ASM({
    const path = UTF8ToString($0);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([FS.readFile(path)], {type: 'image/png'}));
    link.download = path.substring(path.lastIndexOf('/') + 1);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
  }, file.c_str());
  // clang-format on
}
