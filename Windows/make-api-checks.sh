#!/bin/sh
# Writes a C++ file that compares each constant the platform layer defines (Src/Platform/Api)
# with the value the Windows headers give it, for the Windows build's check program. A value
# that names another macro is checked only where Windows defines that macro as well.
# Usage: make-api-checks.sh OUTPUT API-HEADER...
set -eu
out="$1"
shift
{
    echo '// Made by Windows/make-api-checks.sh from the layer'"'"'s headers; do not edit.'
    echo '#include "ApiCheck.h"'
    echo 'void checkLayerConstants() {'
    for header in "$@"; do
        awk -v file="$(basename "$header")" '
        /^#define [A-Za-z_][A-Za-z_0-9]* / {
            name = $2
            value = ""
            for (i = 3; i <= NF; i++) {
                if ($i ~ /^\/\//) break
                value = value (value == "" ? "" : " ") $i
            }
            if (value == "" || value ~ /\\$/ || value ~ /"/ || value ~ /^const/) next
            guard = "defined(" name ")"
            rest = value
            gsub(/(static_cast|reinterpret_cast)<[^>]*>/, "", rest)
            gsub(/sizeof\([^)]*\)/, "", rest)
            while (match(rest, /[A-Za-z_0-9]+/)) {
                word = substr(rest, RSTART, RLENGTH)
                rest = substr(rest, RSTART + RLENGTH)
                if (word ~ /^[0-9]/) continue
                guard = guard " && defined(" word ")"
            }
            printf "#if %s\n    VORN_CHECK_CONSTANT(\"%s\", \"%s\", %s, %s);\n#endif\n", guard, file, name, name, value
        }' "$header"
    done
    echo '}'
} > "$out.tmp"
mv "$out.tmp" "$out"
