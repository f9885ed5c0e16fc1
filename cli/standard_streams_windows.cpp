/*
 * Sets the C run-time's translation mode on the descriptors beneath stdin, stdout and stderr.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "standard_streams.h"

namespace varnosk::cli {

void prepareStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_TEXT);
    _setmode(_fileno(stderr), _O_TEXT);
}

}  // namespace varnosk::cli
