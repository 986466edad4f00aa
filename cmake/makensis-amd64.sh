#!/bin/sh
# makensis with the 64-bit Unicode stubs: the default 32-bit stub does
# nothing under a 64-bit-only Wine. makensis takes the -X option and its
# value as one argument.
exec "${MAKENSIS:-makensis}" "-XTarget amd64-unicode" "$@"
